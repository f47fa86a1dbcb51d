/*
 * Runs one test's whole desktop session: a private X server, simulated modems, a staged copy of
 * the program and a socket to that program's test hook. Start brings these up in a fixed order,
 * since the program needs the display, the modem folders and its own staged folder before it can
 * run, and the hook answers only once it does. From then on control is a dialogue of lines:
 * Command sends one to the hook and reads one back, Sim does the same over a modem's pipes, and
 * WaitFor polls such questions until they hold. ChildProcess owns the processes and their groups,
 * and the destructor ends them from the program outwards before it saves the logs.
 */
#include "PemdashSession.h"

#include <algorithm>

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace pemtest {

namespace {

using Clock = std::chrono::steady_clock;

// Close-on-exec keeps the descriptor out of children other than the one that gets it as its
// output. The mode 0600 counts only when the flags create the file.
int openFile(const std::string &path, int flags)
{
    return ::open(path.c_str(), flags | O_CLOEXEC, 0600);
}

// Environment of this process with the entries replaced or added.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &extra)
{
    // Extra entries must have the form NAME=value. They replace inherited ones of the same name,
    // but two extras with the same name are both kept.
    std::vector<std::string> out;
    // The comparison includes the equals sign: an extra DISPLAY=:5 compares eight characters, so
    // it drops DISPLAY=:0 and leaves a name that merely begins with DISPLAY alone.
    auto overridden = [&](const char *entry) {
        for (const auto &e : extra) {
            const auto eq = e.find('=');
            if (std::strncmp(entry, e.c_str(), eq + 1) == 0)
                return true;
        }
        // The desktop's Wayland display is not passed on unless an extra entry names it, so a
        // child cannot open its windows there instead of on the test's X server.
        return std::strncmp(entry, "WAYLAND_DISPLAY=", 16) == 0;
    };
    for (char **e = environ; *e; ++e)
        if (!overridden(*e))
            out.emplace_back(*e);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// The pointers lead into the given strings, so the vector must outlive the result and stay
// unchanged while it is used.
std::vector<char *> pointers(std::vector<std::string> &texts)
{
    std::vector<char *> out;
    for (auto &t : texts)
        out.push_back(t.data());
    // posix_spawn finds the end of both the arguments and the environment by this null pointer.
    out.push_back(nullptr);
    return out;
}

// Reads what is there into the buffer; a whole line is taken off its front.
bool takeLine(int fd, std::string &buffer, std::string &line, Clock::time_point deadline)
{
    // The buffer is searched before anything is read, because one read can bring several lines:
    // after "a\nb\n" the first call returns a and the next returns b without polling. A partial
    // line stays in the buffer when the time runs out, so a descriptor must keep the same buffer
    // from call to call.
    for (;;) {
        const auto end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // A poll that ran out or was interrupted goes back to the top, where the deadline decides.
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // End of stream and a read error give false at once, just as a passed deadline does; a
        // caller that must tell them apart asks whether the process still runs.
        if (n <= 0)
            return false;
        buffer.append(chunk, size_t(n));
    }
}

// Merges into what is already there: files of the same name are overwritten and others stay, so
// the target may exist before the call.
void copyTree(const fs::path &from, const fs::path &to)
{
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Sets one item of a staged configuration file: the value of <config id="..."> in the
// section, added at the section's end when missing (the section too).
bool setConfigItem(const fs::path &file, const std::string &section, const std::string &id, const std::string &value)
{
    // The file is edited as text and not parsed, so a section or item is found only when its tag
    // is spelled exactly as the strings below build it.
    std::ifstream in(file);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string item = "<config id=\"" + id + "\" value=\"" + value + "\"/>";
    const std::string open = "<" + section + ">", close = "</" + section + ">";
    std::size_t begin = xml.find(open), end = xml.find(close);
    // If either tag is missing, a whole new section goes in before the last closing root tag;
    // without that tag the file is left as it was and the call fails.
    if (begin == std::string::npos || end == std::string::npos) {
        const std::size_t root = xml.rfind("</OvConfiguration>");
        if (root == std::string::npos)
            return false;
        xml.insert(root, "  " + open + "\n    " + item + "\n  " + close + "\n");
    } else {
        // The search starts at the section and a hit counts only before its end, so an item with
        // the same id in a later section is not changed by mistake.
        const std::size_t found = xml.find("<config id=\"" + id + "\"", begin);
        // The replaced stretch runs from the start of the tag to its "/>" inclusive, hence the 2
        // added to the position found; any other attributes of the old item go with it.
        if (found != std::string::npos && found < end)
            xml.replace(found, xml.find("/>", found) + 2 - found, item);
        else
            xml.insert(end, "  " + item + "\n  ");
    }
    std::ofstream out(file, std::ios::trunc);
    out << xml;
    return bool(out);
}

} // namespace

// A child still running when its object goes out of scope is ended together with its group, so an
// early return from a test leaves no process behind.
ChildProcess::~ChildProcess() { terminate(); }

// Takes over both descriptors: they are closed here whether or not the start succeeds, and the
// caller must not use them again. A negative descriptor means /dev/null. The first argument has to
// be the program's path, since posix_spawn does not search PATH.
bool ChildProcess::spawn(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
                         int stdinFd, int stdoutFd, std::string *error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output and standard error go to the same place, so a log holds both in the order
    // they were written.
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // Its own process group, so ending it reaches its children too.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A group id of 0 makes the child's own pid the group's number, which is what lets terminate
    // signal the group as -pid_.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    // posix_spawn wants pointers to writable text, so the arguments and the environment are copied
    // into locals that live until it returns.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(extraEnv);
    auto argp = pointers(args);
    auto envp = pointers(env);
    const int rc = posix_spawn(&pid_, argv.front().c_str(), &actions, &attr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The child has its own duplicates by now. If this process kept the write end of an output
    // pipe, its reader would never see the end of the stream after the child ended.
    if (stdinFd >= 0)
        ::close(stdinFd);
    if (stdoutFd >= 0)
        ::close(stdoutFd);
    // posix_spawn returns the error number instead of setting errno, so the text is made from rc.
    if (rc != 0) {
        // The pid is not meaningful after a failed start; -1 makes running and terminate treat the
        // object as having no child.
        pid_ = -1;
        if (error)
            *error = "cannot start " + argv.front() + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

// Also collects the ended child: the first call that finds it gone stores its status and clears
// pid_. Later calls answer false from that alone, so a pid the system has since given to another
// process is never asked about or signalled.
bool ChildProcess::running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    // When waitpid fails, the child's end is known but not how it ended; -1 records that.
    status_ = r == pid_ ? status : -1;
    pid_ = -1;
    return false;
}

// Returns the exit code, or 128 plus the signal number as a shell does, so a child ended by
// SIGKILL (9) gives 137. The result is -1 when the time runs out, with the child still running,
// and also when its status could not be read. A timeout of 0 looks just once.
int ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(20ms);
    }
    if (status_ < 0)
        return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

// Does not look at the process itself: the text stays empty until running or wait has noticed the
// end, so one of them must be called first.
std::string ChildProcess::endDescription() const
{
    if (pid_ > 0 || status_ < 0)
        return {};
    return WIFEXITED(status_) ? "exit code " + std::to_string(WEXITSTATUS(status_))
                              : "signal " + std::to_string(WTERMSIG(status_));
}

// Asks the group to end with SIGTERM, waits out the grace period, then sends SIGKILL and allows
// five seconds to collect the child.
void ChildProcess::terminate(std::chrono::milliseconds grace)
{
    // This check must come before the signal: once the child is collected pid_ is -1, and negated
    // it would address process 1.
    if (!running())
        return;
    ::kill(-pid_, SIGTERM);
    // A result of -1 alone is ambiguous, because an unreadable status gives it too; a pid still
    // set shows that the child really outlived the grace period.
    if (wait(grace) == -1 && pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        wait(5s);
    }
}

// Has to run inside a test for the artifact folder to carry that test's name; elsewhere the name
// is "session". Two sessions in one test share the folder, and the second one empties it.
PemdashSession::PemdashSession(SessionOptions options)
    : options_(std::move(options))
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "session";
    // Parameterised tests have slashes in their names, which would otherwise turn into nested
    // folders: "All/Dial.Rings/0" becomes "All_Dial.Rings_0".
    for (char &c : name)
        if (c == '/')
            c = '_';
    artifactDir_ = std::string(PEM_BUILD_DIR) + "/test-artifacts/e2e/" + name;
    std::error_code ec;
    // The earlier run's files must go because the program's output is appended to: old lines would
    // be read again as this session's broken rules or start-up failure.
    fs::remove_all(artifactDir_, ec);
    fs::create_directories(artifactDir_, ec);
    // The hook listens only in a folder of the user's own that no one else enters, and
    // writes its screenshots there.
    fs::create_directories(root_.file("hook"), ec);
    fs::permissions(root_.file("hook"), fs::perms::owner_all, ec);
    hookPath_ = root_.file("hook/hook.sock");
}

// Ends things in the reverse order of their need. The program goes before the modems and the X
// server so that it does not see its devices or display vanish while it is closing.
PemdashSession::~PemdashSession()
{
    // A test that did not end the program itself still gets an orderly exit; quit_ prevents a
    // second request after Quit or WaitForExit.
    if (hook_ >= 0 && program_.running() && !quit_)
        Quit();
    program_.terminate();
    if (hook_ >= 0)
        ::close(hook_);
    // All modems are told to quit before any is waited for, so they close side by side and their
    // waiting times do not add up.
    for (auto &modem : modems_) {
        if (modem->in >= 0) {
            const char quit[] = "quit\n";
            (void)!::write(modem->in, quit, sizeof quit - 1);
            ::close(modem->in);
        }
    }
    for (auto &modem : modems_) {
        modem->process.wait(3s);
        modem->process.terminate();
        if (modem->out >= 0)
            ::close(modem->out);
    }
    trayer_.terminate();
    xserver_.terminate();
    // The logs are copied after all the processes that write them have ended, so the copies are
    // complete.
    keepLogs();
    // The program writes a modem call made off a device's worker and goes on
    // (PEM_GUI_THREAD_CHECK=log): each one fails the test here.
    for (const std::string &line : WorkerRuleBreaks())
        ADD_FAILURE() << "pemdash: " << line;
}

// Only lines that begin with one of the two prefixes count. The output holds the runs before and
// after a restart, so breaks from both are found; a missing file gives none.
std::vector<std::string> PemdashSession::WorkerRuleBreaks() const
{
    std::vector<std::string> breaks;
    if (artifactDir_.empty())
        return breaks;
    std::istringstream output(ReadTextFile(artifactDir_ + "/pemdash.out"));
    for (std::string line; std::getline(output, line);)
        if (line.rfind("GUI thread calls the SDK: ", 0) == 0 || line.rfind("SDK call off its device's worker: ", 0) == 0)
            breaks.push_back(line);
    return breaks;
}

// Returns false so that a failing step can end with "return fail(...)". The message may include
// the old error_, because the argument is built before the member is overwritten.
bool PemdashSession::fail(const std::string &why)
{
    error_ = why;
    return false;
}

// The first step that fails stops the chain and its reason stays in error_. Nothing is undone
// here; the destructor ends whatever had already started.
bool PemdashSession::Start()
{
    return enterNetworkNamespace() && startX() && startSimulator() && stageProgram() && startProgram() &&
           connectHook(30s);
}

bool PemdashSession::enterNetworkNamespace()
{
    // unshare moves only the calling thread, and that thread stays in the new namespace
    // afterwards. The children and any sockets the test opens to reach them must therefore come
    // from the thread that calls Start.
    if (!options_.ownNetworkNamespace)
        return true;
    // Before any child starts: they all inherit the namespace from this thread.
    if (::unshare(CLONE_NEWNET) != 0) {
        // Kept apart from the error text so that a test can skip itself where the system forbids
        // namespaces and still fail for other reasons.
        netnsRefused_ = true;
        return fail(std::string("no network namespace of its own (unshare(CLONE_NEWNET): ") + std::strerror(errno) +
                    "); needs root or CAP_SYS_ADMIN");
    }
    // The loopback interface of the new namespace, up.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The present flags are read first and IFF_UP is added to them, since the second call writes
    // the whole set.
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0)
        ::close(fd);
    return up ? true : fail("cannot bring up lo in the new network namespace");
}

// The "." is xauth's short form for the MIT-MAGIC-COOKIE-1 protocol. error_ is filled only when
// xauth cannot be started; a non-zero exit gives false without a text of its own.
bool PemdashSession::addCookie(const std::string &display)
{
    ChildProcess xauth;
    return xauth.spawn({"/usr/bin/xauth", "-q", "-f", xauthority_, "add", display, ".", cookie_}, {}, -1, -1,
                       &error_) &&
           xauth.wait(10s) == 0;
}

bool PemdashSession::startX()
{
    // The server admits only the holders of a fresh cookie (it takes the cookie of any
    // entry of its file; the clients look up the entry of the display it then chose).
    unsigned char random[16] = {};
    const int urandom = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    const bool haveRandom = urandom >= 0 && ::read(urandom, random, sizeof random) == ssize_t(sizeof random);
    if (urandom >= 0)
        ::close(urandom);
    if (!haveRandom)
        return fail("no random bytes for the X cookie");
    cookie_.clear();
    // Each byte becomes two digits with a leading zero where needed, so 0x0a gives "0a" and the
    // cookie is always 32 characters long.
    for (unsigned char byte : random) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        cookie_ += hex;
    }
    xauthority_ = root_.file("Xauthority");
    ::close(openFile(xauthority_, O_WRONLY | O_CREAT | O_TRUNC));
    if (!addCookie(":0"))
        return fail("xauth could not write the X cookie: " + error_);
    // spawn closes the write end here, so if the server dies the loop below meets the end of the
    // pipe at once instead of waiting out its 20 seconds.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return fail("pipe");
    // Xvfb writes the display number it chose to its standard output (-displayfd 1).
    if (!xserver_.spawn({"/usr/bin/Xvfb", "-displayfd", "1", "-auth", xauthority_, "-screen", "0", "1280x800x24",
                         "-nolisten", "tcp"},
                        {}, -1, fds[1], &error_)) {
        ::close(fds[0]);
        return false;
    }
    // Its messages share the pipe: the display is the line that is a number.
    std::string buffer, line;
    const auto deadline = Clock::now() + 20s;
    bool got = false;
    while (!got && takeLine(fds[0], buffer, line, deadline))
        got = !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
    ::close(fds[0]);
    if (!got)
        return fail("Xvfb did not report a display");
    display_ = ":" + line;
    if (!addCookie(display_))
        return fail("xauth could not write the X cookie: " + error_);
    // The tray connects as a client, so it can start only now that the cookie is stored under the
    // display's real number. Its start is not waited for beyond the spawn itself.
    if (options_.trayHost) {
        const int log = openFile(artifactDir_ + "/trayer.log", O_WRONLY | O_CREAT | O_TRUNC);
        if (!trayer_.spawn({"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                            "--height", "24", "--SetDockType", "true"},
                           {"DISPLAY=" + display_, "XAUTHORITY=" + xauthority_}, -1, log, &error_))
            return false;
    }
    return true;
}

bool PemdashSession::startSimulator()
{
    fs::create_directories(root_.file("dev"));
    fs::create_directories(root_.file("var/run"));
    fs::create_directories(root_.file("etc/ppp"));
    if (options_.ownNetworkNamespace)
        root_.write("etc/ppp/options", "# system options\nlock\n");
    if (!startModem(options_.profile, options_.profileExtra, "modem.ini"))
        return false;
    // These commands go to the first modem after it is ready and before the program exists, so the
    // program already finds the prepared state at its first look. The answer can have several
    // lines, hence the search for "ok" within it.
    for (const std::string &command : options_.simBeforeProgram)
        if (Sim(command).find("ok") == std::string::npos)
            return fail("the simulator refused: " + command);
    return true;
}

bool PemdashSession::startModem(const std::string &profile, const std::string &profileExtra, const std::string &iniName)
{
    std::ifstream in(std::string(PEM_SOURCE_DIR) + "/tools/modemsim/profiles/" + profile + ".ini");
    if (!in)
        return fail("no simulator profile " + profile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line break between the two texts makes the extra settings begin on a line of their own
    // even if the profile does not end with one.
    root_.write(iniName, text + "\n" + profileExtra + "\n");

    int toSim[2], fromSim[2];
    if (::pipe2(toSim, O_CLOEXEC) != 0)
        return fail("pipe");
    // From here on two descriptors are already open and belong to no object yet, so a failure has
    // to close them by hand.
    if (::pipe2(fromSim, O_CLOEXEC) != 0) {
        ::close(toSim[0]);
        ::close(toSim[1]);
        return fail("pipe");
    }
    auto modem = std::make_unique<SimulatedModem>();
    modem->iniName = iniName;
    modem->in = toSim[1];
    modem->out = fromSim[0];
    SimulatedModem &sim = *modem;
    // The modem joins the list before its process starts, so the destructor closes its pipe ends
    // even when the start fails. The reference taken above stays valid because the list holds
    // pointers, not the objects.
    modems_.push_back(std::move(modem));
    if (!sim.process.spawn({std::string(PEM_BUILD_DIR) + "/tools/modemsim/pem-modemsim", "--root", root_.path(),
                            "--profile", root_.file(iniName)},
                           {}, toSim[0], fromSim[1], &error_))
        return false;
    // Lines printed before "ready" are passed over. The 20 seconds apply to each line, so a
    // simulator that keeps reporting progress may take longer in all.
    for (;;) {
        const std::string line = readSimLine(sim, 20s);
        if (line == "ready")
            return true;
        // An empty result can mean a timeout or an ended process; asking the process decides which
        // message is given.
        if (line.empty() && !sim.process.running())
            return fail("the simulator (" + iniName + ") ended before it was ready");
        if (line.empty())
            return fail("the simulator (" + iniName + ") was not ready in 20 s");
    }
}

// The number returned is the one Sim takes. The modem from Start is 0 with modem.ini, the next is
// 1 with modem2.ini. A failed start keeps its place in the list, so a later modem gets the
// following number.
int PemdashSession::PlugModem(const std::string &profile, const std::string &profileExtra)
{
    const std::string iniName = "modem" + std::to_string(modems_.size() + 1) + ".ini";
    return startModem(profile, profileExtra, iniName) ? int(modems_.size()) - 1 : -1;
}

namespace {

// The 4096 added for each file covers rounding up to whole blocks: 5000 bytes occupy two blocks,
// 8192 bytes, and are counted as 9096. The estimate may be high but must not be low, or staging
// would use up the room promised to the test.
std::uintmax_t TreeBytes(const fs::path &tree)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto &entry : fs::recursive_directory_iterator(tree, ec))
        if (entry.is_regular_file(ec))
            bytes += entry.file_size(ec) + 4096;
    return bytes;
}

} // namespace

// Works only when the options gave the program folder a file system of its own; otherwise this and
// FreeProgramFolder do nothing.
void PemdashSession::FillProgramFolder()
{
    if (programDisk_)
        programDisk_->fill();
}

void PemdashSession::FreeProgramFolder()
{
    if (programDisk_)
        programDisk_->free();
}

// The steps lie in layers, each able to overwrite the one before: the shared resources, the
// edition's configuration, a damaged configuration, single items, whole files, the database and
// last the test's own callback. Changing their order changes which setting wins.
bool PemdashSession::stageProgram()
{
    programDir_ = root_.file("program");
    std::error_code ec;
    const fs::path resources = fs::path(PEM_SOURCE_DIR) / "Develop/Resources";
    if (options_.programFolderRoom) {
        // Room for what is staged below (the resources, the program and its modules,
        // each block rounded up), and the room asked for besides.
        std::uintmax_t staged = TreeBytes(resources);
        for (const std::string &name : {options_.program, std::string("pemdash-web.so"), std::string("pemdash-phone.so")})
            staged += fs::file_size(fs::path(PEM_BUILD_DIR) / options_.program / name, ec) + 4096;
        fs::create_directories(programDir_, ec);
        // This has to happen while the folder is still empty, since a file system mounted over a
        // folder hides what was in it.
        programDisk_ = std::make_unique<SmallTmpfs>(programDir_, std::size_t(staged) + options_.programFolderRoom);
        if (!programDisk_->ok())
            return fail("no file system of its own for the program folder: " + programDisk_->error());
    }
    copyTree(resources, programDir_);
    // An edition program takes its edition's configuration.
    const char *edition = options_.program == "pemdash" ? "Quenta" : options_.program == "pemdash-r19k" ? "R19K" : nullptr;
    // Programs other than the two named keep the configuration that came with the resources.
    if (edition) {
        fs::copy_file(resources / "Editions" / edition / "OvConfig.xml", fs::path(programDir_) / "Config/OvConfig.xml",
                      fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail("cannot place the edition's configuration: " + ec.message());
    }
    if (options_.damagedConfig) {
        const fs::path config = fs::path(programDir_) / "Config";
        fs::create_directories(config / "Defaults");
        // The good configuration is set aside as the default before the damaged text replaces it;
        // the other way round the default would be damaged as well.
        fs::copy_file(config / "OvConfig.xml", config / "Defaults/OvConfig.xml", fs::copy_options::overwrite_existing, ec);
        std::ofstream(config / "OvConfig.xml", std::ios::trunc) << *options_.damagedConfig;
    }
    if (options_.withoutConfigDefaults)
        fs::remove_all(fs::path(programDir_) / "Config/Defaults", ec);
    for (const auto &[section, id, value] : options_.configItems)
        if (!setConfigItem(fs::path(programDir_) / "Config/OvConfig.xml", section, id, value))
            return fail("cannot set the configuration item " + section + "/" + id);
    for (const auto &[name, text] : options_.programFiles) {
        fs::create_directories((fs::path(programDir_) / name).parent_path(), ec);
        std::ofstream(fs::path(programDir_) / name, std::ios::trunc) << text;
    }
    if (options_.databaseBytes)
        std::ofstream(fs::path(programDir_) / "OvDb", std::ios::trunc | std::ios::binary) << *options_.databaseBytes;
    if (options_.beforeProgram)
        options_.beforeProgram(programDir_);
    // The program and its web view and phone-number modules, hard-linked where they can
    // be (the program's folder is where it is started from).
    for (const std::string &name : {options_.program, std::string("pemdash-web.so"), std::string("pemdash-phone.so")}) {
        const fs::path built = fs::path(PEM_BUILD_DIR) / options_.program / name;
        const fs::path target = fs::path(programDir_) / name;
        // A hard link cannot cross file systems, for instance into a program folder with one of
        // its own, and then the file is copied. A linked file is the built file itself, so a test
        // must not write into it.
        fs::create_hard_link(built, target, ec);
        if (ec)
            fs::copy_file(built, target, fs::copy_options::overwrite_existing, ec);
        // A successful copy clears the error left by the failed link, so this second check sees
        // only the case where both ways failed.
        if (ec)
            return fail("cannot place " + name + ": " + ec.message());
    }
    return true;
}

bool PemdashSession::startProgram()
{
    // A restarted program adds to the output of the one before.
    const int log = openFile(artifactDir_ + "/pemdash.out", O_WRONLY | O_CREAT | O_APPEND);
    std::vector<std::string> env = {"DISPLAY=" + display_,
                                    "XAUTHORITY=" + xauthority_,
                                    "QT_QPA_PLATFORM=xcb",
                                    "PEM_SYSROOT=" + root_.path(),
                                    "PEMDASH_SDK_DIR=" + std::string(PEM_BUILD_LIB_DIR),
                                    "PEMDASH_TEST_HOOK=" + hookPath_,
                                    "QTWEBENGINE_DISABLE_SANDBOX=1"};
    // The sound device is the file-based one unless the test names another.
    const bool ownAlsa = std::any_of(options_.programEnv.begin(), options_.programEnv.end(),
                                     [](const std::string &e) { return e.rfind("ALSA_CONFIG_PATH=", 0) == 0; });
    // The default is added only when the test names none, because mergedEnvironment would keep
    // both entries and leave it to the reader which one counts.
    if (!ownAlsa)
        env.push_back("ALSA_CONFIG_PATH=" + std::string(PEM_SOURCE_DIR) + "/tests/sdk/VousbManager/alsa/file-default.conf");
    env.insert(env.end(), options_.programEnv.begin(), options_.programEnv.end());
    if (options_.ownNetworkNamespace)
        env.push_back("PEM_PPPD=" + std::string(PEM_BUILD_DIR) + "/tools/pppd-standin/pem-pppd-standin");
    // Success means only that the process was started; whether it came up is found out by
    // connectHook.
    return program_.spawn({programDir_ + "/" + options_.program}, env, -1, log, &error_);
}

// A retried test makes its artifacts again: the failure itself carries how the
// program ended and the end of what it wrote.
std::string PemdashSession::endedAtStartUp()
{
    // The description is filled in because connectHook has just called running, which collected
    // the program's status.
    std::string why = "pemdash ended at start-up (" + program_.endDescription() + "; see " + artifactDir_ +
                      "/pemdash.out)";
    std::ifstream out(artifactDir_ + "/pemdash.out");
    std::deque<std::string> tail;
    for (std::string line; std::getline(out, line);) {
        tail.push_back(line);
        // Keeps the last 20 lines in one pass: of 25 lines the first five have been dropped by the
        // end.
        if (tail.size() > 20)
            tail.pop_front();
    }
    for (const std::string &line : tail)
        why += "\n  " + line;
    return why;
}

bool PemdashSession::connectHook(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address has a fixed array for the path and the terminating zero needs a place too, so a
    // path exactly as long as the array is already too long for the strcpy below.
    if (hookPath_.size() >= sizeof address.sun_path)
        return fail("hook path too long");
    std::strcpy(address.sun_path, hookPath_.c_str());
    // The socket appears only when the program has got far enough to create it, so refused
    // attempts are expected and repeated. Checking the process on each round reports a crash at
    // once instead of after the full timeout.
    while (Clock::now() < deadline) {
        if (!program_.running())
            return fail(endedAtStartUp());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            hook_ = fd;
            return true;
        }
        ::close(fd);
        std::this_thread::sleep_for(50ms);
    }
    return fail("pemdash's test hook did not open");
}

// Answers belong to commands by their order alone, so a command must be a single line and draw a
// single line in return. No connection, a failed send and no answer within 20 seconds all give an
// empty string.
std::string PemdashSession::Command(const std::string &line)
{
    if (hook_ < 0)
        return {};
    const std::string out = line + "\n";
    // MSG_NOSIGNAL turns a write to a program that has gone into an error return; without it
    // SIGPIPE would end the whole test process.
    if (::send(hook_, out.data(), out.size(), MSG_NOSIGNAL) != ssize_t(out.size()))
        return {};
    std::string answer;
    return takeLine(hook_, hookBuffer_, answer, Clock::now() + 20s) ? answer : std::string();
}

// An empty string stands for an empty property as well as for a refused or unanswered question. A
// test that must tell them apart has to look at Command's answer.
std::string PemdashSession::Get(const std::string &object, const std::string &property)
{
    const std::string answer = Command("get " + object + " " + property);
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

std::string PemdashSession::WebRun(const std::string &view, const std::string &script,
                                   std::chrono::milliseconds timeout)
{
    // A script runs asynchronously: this only starts it, and its value is then polled for. The
    // script must fit on one line because the line break ends the command.
    if (Command("webrun " + view + " " + script) != "ok")
        return {};
    std::string value;
    WaitFor(
        [&] {
            const std::string answer = Command("webresult " + view);
            if (answer.rfind("ok ", 0) != 0)
                return false;
            value = answer.substr(3);
            return true;
        },
        timeout);
    // Stays empty if no result came in time. Text values keep their quotes, so a title Fresh comes
    // back as "Fresh" with the quotation marks and a number without them.
    return value;
}

std::string PemdashSession::WebUrl(const std::string &view)
{
    const std::string answer = Command("weburl " + view);
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

std::string PemdashSession::Text(const std::string &object)
{
    const std::string answer = Command("text " + object);
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

bool PemdashSession::Act(const std::string &line)
{
    const std::string answer = Command(line);
    if (answer == "ok")
        return true;
    // The hook says why a user could not do it (hidden, covered, scrolled away...).
    std::cerr << "hook: " << line << ": " << (answer.empty() ? "no answer" : answer) << std::endl;
    return false;
}

bool PemdashSession::Set(const std::string &object, const std::string &property, const std::string &value)
{
    return Act("set " + object + " " + property + " " + value);
}

bool PemdashSession::Type(const std::string &object, const std::string &text)
{
    return Act("type " + object + " " + text);
}

bool PemdashSession::Click(const std::string &object) { return Act("click " + object); }

// Anything but a clear yes counts as not visible, including no answer, so a negated check is also
// true when the program has gone.
bool PemdashSession::Visible(const std::string &object) { return Command("visible " + object) == "ok 1"; }

bool PemdashSession::CloseNote(std::chrono::milliseconds timeout)
{
    if (!WaitFor([&] { return Visible("MessageboxForm"); }, timeout))
        return false;
    // Of two boxes the hook presses the one on top. A notice that waited its turn may
    // show in the same box at once, so the box's closing is counted, not its sight.
    const std::string before = Command("notesclosed");
    // The counter has to be read before the click: a box that closed very quickly would otherwise
    // be counted already and the wait for a change would run out.
    return Click("MessageboxForm>pushButtonOK") &&
           WaitFor([&] { return Command("notesclosed") != before; }, std::chrono::seconds(5));
}

bool PemdashSession::SlideBarTo(const std::string &button)
{
    const auto number = [this](const std::string &object, const std::string &property) {
        // A property that cannot be read counts as 0 here, since atoi turns an empty text into 0.
        return std::atoi(Get(object, property).c_str());
    };
    const int frame = number("widgetMainFunctionItemShow", "width");
    // Ten steps at most, so a button that never comes into the frame ends in false and not in an
    // endless loop.
    for (int step = 0; step < 10; ++step) {
        const int row = number("widgetMainFunctionItemAll", "x");
        // The button's place as seen from the frame. With a frame 600 wide and the row at -200, a
        // button at 150 lies at -50 and needs the left arrow; with the row at 0, a button at 580
        // that is 80 wide ends at 660 and needs the right one.
        const int left = row + number(button, "x");
        const char *arrow = left < 0                                        ? "pushButtonMoveLeft"
                            : left + number(button, "width") > frame ? "pushButtonMoveRight"
                                                                     : nullptr;
        if (!arrow)
            return true;
        // The row slides in an animation; the next step starts where it ends.
        if (!Click(arrow) || !WaitFor([&] { return number("widgetMainFunctionItemAll", "x") != row; }, std::chrono::seconds(5)))
            return false;
        // Starts empty so that the first reading cannot pass for standing still; two equal
        // readings about 50 ms apart end the wait.
        std::string x;
        WaitFor(
            [&] {
                const std::string now = Get("widgetMainFunctionItemAll", "x");
                const bool still = now == x;
                x = now;
                return still;
            },
            std::chrono::seconds(5));
    }
    return false;
}

// -1 means the hook gave no count, which keeps an unknown view apart from an empty one with 0
// rows.
int PemdashSession::Rows(const std::string &view, const std::string &parentRow)
{
    const std::string answer = Command("rows " + view + (parentRow.empty() ? "" : " " + parentRow));
    return answer.rfind("ok ", 0) == 0 ? std::atoi(answer.c_str() + 3) : -1;
}

std::string PemdashSession::Cell(const std::string &view, int row, int column)
{
    return Cell(view, std::to_string(row), column);
}

std::string PemdashSession::Cell(const std::string &view, const std::string &row, int column)
{
    const std::string answer = Command("cell " + view + " " + row + " " + std::to_string(column));
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

std::string PemdashSession::Key(const std::string &view, int row, const std::string &key)
{
    const std::string answer = Command("key " + view + " " + std::to_string(row) + " " + key);
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

std::string PemdashSession::Painted(const std::string &view, int row)
{
    return Painted(view, std::to_string(row));
}

std::string PemdashSession::Painted(const std::string &view, const std::string &row)
{
    const std::string answer = Command("painted " + view + " " + row);
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3) : std::string();
}

bool PemdashSession::Select(const std::string &view, int row)
{
    return Act("select " + view + " " + std::to_string(row));
}

bool PemdashSession::ClickItem(const std::string &view, const std::string &row, const std::string &modifier)
{
    return Act("clickitem " + view + " " + row + (modifier.empty() ? "" : " " + modifier));
}

std::optional<PemdashSession::ScreenRect> PemdashSession::ItemRect(const std::string &view, const std::string &row)
{
    const std::string answer = Command("itemrect " + view + " " + row);
    ScreenRect r;
    if (answer.rfind("ok ", 0) != 0 || std::sscanf(answer.c_str() + 3, "%d %d %d %d", &r.x, &r.y, &r.width, &r.height) != 4)
        return std::nullopt;
    return r;
}

// A negative row asks for the object itself instead of one of its rows.
std::optional<std::pair<int, int>> PemdashSession::ScreenPos(const std::string &object, int row)
{
    const std::string answer = Command("screenpos " + object + (row < 0 ? "" : " " + std::to_string(row)));
    int x = 0, y = 0;
    if (answer.rfind("ok ", 0) != 0 || std::sscanf(answer.c_str() + 3, "%d %d", &x, &y) != 2)
        return std::nullopt;
    return std::make_pair(x, y);
}

// Moves the real pointer of the session's display through xdotool, so the program receives it from
// the X server and not from the hook.
bool PemdashSession::MoveMouseTo(const std::string &object, int row)
{
    const auto at = ScreenPos(object, row);
    return at && Xdotool({"mousemove", std::to_string(at->first), std::to_string(at->second)}) == 0;
}

// The condition is tried at least once, even with a timeout of 0, and before the program's state
// is looked at, so something that became true as the program ended still counts. A program that
// has ended stops the wait early. A slow condition is not interrupted and can run past the
// deadline.
bool PemdashSession::WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline || !program_.running())
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

bool PemdashSession::OpenFromToolbar(const std::string &link, const std::function<bool()> &arrived,
                                     std::chrono::milliseconds timeout)
{
    // The trailing 1 gives the script a known value, so the caller can tell a click that ran from
    // a script that failed because the button was not there yet.
    const std::string press = "document.querySelector('button[data-link=" + link + "]').click(); 1";
    // Pressed as a user can: once the toolbar's view shows in the window (its page is
    // loaded before the view is placed).
    return WaitFor(
        [&] { return Visible("webView_toolbar") && WebRun("toolbar", press, 2s) == "1" && WaitFor(arrived, 5s); },
        timeout);
}

bool PemdashSession::WaitForText(const std::string &object, const std::string &part, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return Text(object).find(part) != std::string::npos; }, timeout);
}

std::string PemdashSession::readSimLine(SimulatedModem &modem, std::chrono::milliseconds timeout)
{
    std::string line;
    return takeLine(modem.out, modem.buffer, line, Clock::now() + timeout) ? line : std::string();
}

std::string PemdashSession::Sim(const std::string &line) { return Sim(0, line); }

// Returns all lines of the answer joined by line breaks, with the closing "ok" or "error:" line
// included, so callers search within it. An unknown number or a failed write gives an empty
// string.
std::string PemdashSession::Sim(std::size_t number, const std::string &line)
{
    if (number >= modems_.size())
        return {};
    SimulatedModem &modem = *modems_[number];
    const std::string out = line + "\n";
    if (modem.in < 0 || ::write(modem.in, out.data(), out.size()) != ssize_t(out.size()))
        return {};
    std::string answer;
    for (;;) {
        const std::string got = readSimLine(modem, 10s);
        // After 10 seconds without a line, what has come so far is returned without its closing
        // line.
        if (got.empty())
            return answer;
        if (!answer.empty())
            answer += '\n';
        answer += got;
        if (got == "ok" || got.rfind("error:", 0) == 0)
            return answer;
    }
}

std::pair<long, long> PemdashSession::VoiceBytes(std::size_t modem)
{
    std::istringstream answer(Sim(modem, "voice"));
    std::string word;
    // An empty answer leaves both at -1, which differs from a modem that has counted 0 bytes.
    long in = -1, out = -1;
    answer >> word >> in >> out;
    return {in, out};
}

std::string PemdashSession::Screenshot(const std::string &name)
{
    // Taken into the hook's folder, kept in the artifact folder.
    const std::string file = name + ".png";
    if (Command("shot " + file) != "ok")
        return {};
    const std::string path = artifactDir_ + "/" + file;
    std::error_code ec;
    fs::copy_file(root_.file("hook/" + file), path, fs::copy_options::overwrite_existing, ec);
    return ec ? std::string() : path;
}

int PemdashSession::Quit()
{
    // Set before the request, so the destructor does not ask again even when this attempt fails.
    quit_ = true;
    // A program that cannot answer may already have ended: a wait of 0 collects its code, or gives
    // -1 if it is still running.
    if (Command("quit") != "ok")
        return program_.wait(0ms);
    return program_.wait(15s);
}

// For a program that the test expects to end without being asked by Quit; the destructor then
// sends no request of its own, but still terminates a process left over.
int PemdashSession::WaitForExit(std::chrono::milliseconds timeout)
{
    quit_ = true;
    return program_.wait(timeout);
}

// Only the program starts anew: the X server, the modems and the staged folder stay, so the new
// run finds what the old one stored. A program that has already ended is started again without
// regard to its exit code.
bool PemdashSession::Restart()
{
    if (program_.running() && Quit() != 0)
        return fail("the program did not quit before its restart");
    if (hook_ >= 0)
        ::close(hook_);
    hook_ = -1;
    // Bytes left from the old connection would otherwise be taken for the first answer of the new
    // one.
    hookBuffer_.clear();
    quit_ = false;
    return startProgram() && connectHook(30s);
}

bool PemdashSession::ProgramRunning() { return program_.running(); }

void PemdashSession::keepLogs()
{
    std::error_code ec;
    const fs::path logs = fs::path(programDir_) / "Log";
    // The folder name is empty when the session failed before staging, and the path would then be
    // a Log folder in the current directory. Copy errors are ignored, as losing a log should not
    // change a test's result.
    if (!programDir_.empty() && fs::exists(logs, ec))
        fs::copy(logs, fs::path(artifactDir_) / "Log", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    for (const auto &modem : modems_)
        fs::copy_file(root_.file(modem->iniName), fs::path(artifactDir_) / modem->iniName,
                      fs::copy_options::overwrite_existing, ec);
}

// Gives xdotool's exit code, or -1 if it could not start or did not finish within ten seconds.
int PemdashSession::Xdotool(const std::vector<std::string> &arguments) const
{
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess tool;
    std::string error;
    if (!tool.spawn(argv, {"DISPLAY=" + display_, "XAUTHORITY=" + xauthority_}, -1, -1, &error))
        return -1;
    return tool.wait(std::chrono::seconds(10));
}

// A file that cannot be opened reads as empty text, so a caller cannot tell it from an empty file.
std::string ReadTextFile(const std::string &path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PushTrafficThroughLink(int count)
{
    // UDP needs no one to answer, and send errors are ignored, so this only offers the traffic: a
    // count of 10 is 12000 bytes of payload before headers.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(9);
    ::inet_pton(AF_INET, "10.64.64.1", &peer.sin_addr);
    char payload[1200] = {};
    for (int i = 0; i < count; ++i)
        ::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<sockaddr *>(&peer), sizeof peer);
    ::close(fd);
}

bool ProgramLogsContain(const std::string &programDir, const std::string &text)
{
    // A missing Log folder sets the error and gives an empty walk, hence false. Only files
    // directly in the folder are read, not those in subfolders.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(programDir + "/Log", ec))
        if (ReadTextFile(entry.path()).find(text) != std::string::npos)
            return true;
    return false;
}

namespace {

// Time a thread has spent waiting for a processor (its run-queue wait), from its
// schedstat file; 0 when the kernel does not say.
std::chrono::nanoseconds runQueueWait(const std::string &schedstat)
{
    // The file begins with the time spent running and then the time spent waiting, both in
    // nanoseconds; the first is read only to get past it.
    std::ifstream file(schedstat);
    unsigned long long running = 0, waiting = 0;
    if (!(file >> running >> waiting))
        return std::chrono::nanoseconds{0};
    return std::chrono::nanoseconds{static_cast<long long>(waiting)};
}

} // namespace

std::chrono::milliseconds PemdashSession::SlowestAnswer(std::chrono::milliseconds span)
{
    using Clock = std::chrono::steady_clock;
    // A process's first thread has the process id as its thread id, so this path leads to the
    // program's main thread.
    const std::string gui = "/proc/" + std::to_string(ProgramPid()) + "/task/" + std::to_string(ProgramPid()) +
                            "/schedstat";
    const std::string self = "/proc/thread-self/schedstat";
    std::chrono::nanoseconds worst{0};
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
        const auto guiWaited = runQueueWait(gui), selfWaited = runQueueWait(self);
        const auto asked = Clock::now();
        EXPECT_FALSE(Get("MainForm", "visible").empty());
        const auto took = Clock::now() - asked;
        // The larger wait is taken and not the sum, because the two threads may have queued at the
        // same time. An answer after 120 ms with waits of 90 and 30 ms counts as 30 ms, so a busy
        // machine is not mistaken for a slow program.
        const auto queued = std::max(runQueueWait(gui) - guiWaited, runQueueWait(self) - selfWaited);
        worst = std::max(worst, std::chrono::duration_cast<std::chrono::nanoseconds>(took) - queued);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(worst);
}

} // namespace pemtest
