#pragma once
// One run of the real pemdash for an end-to-end test: an X server of its own (Xvfb,
// open only to the holders of the session's cookie),
// the modem simulator in a temporary system root, the program in a copy of its
// staged folder, and the program's test hook to drive it by object names.
#include "SmallTmpfs.h"
#include "TempRoot.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <utility>
#include <vector>

namespace pemtest {

struct SessionOptions {
    std::string profile = "standard";  // tools/modemsim/profiles/<profile>.ini
    std::string profileExtra;          // appended to the profile file
    bool trayHost = false;             // start a tray host (trayer) on the X server
    // Run everything in a network namespace of its own, which this test process enters
    // first (needs root): data links come up there only and the test can send traffic
    // through them. pemdash dials through the stand-in pppd (PEM_PPPD).
    bool ownNetworkNamespace = false;
    // Simulator commands sent once it is ready, before the program starts (faults
    // such as "noanswer AT" that the program must meet from its first command).
    std::vector<std::string> simBeforeProgram;
    // The program of the build to run, staged with its edition's configuration:
    // "pemdash-base" (the base forms alone), "pemdash-r19k" or "pemdash" (the shipped
    // edition).
    std::string program = "pemdash-base";
    // When set, the staged Config/OvConfig.xml is replaced by this text (a damaged
    // file) and the shipped one is kept under Config/Defaults/, as the build stages it.
    std::optional<std::string> damagedConfig;
    // No Config/Defaults/ folder beside the settings (the program's built-in copy is left).
    bool withoutConfigDefaults = false;
    // Files placed in the program folder before the start (name relative to it, text;
    // missing folders are made).
    std::vector<std::pair<std::string, std::string>> programFiles;
    // Items of the staged Config/OvConfig.xml set before the start: section, id, value
    // (e.g. {"PublicConfig", "SmsChatSupport", "1"}); a missing item is added.
    std::vector<std::tuple<std::string, std::string, std::string>> configItems;
    // When set, the program folder's database "OvDb" holds these bytes at start.
    std::optional<std::string> databaseBytes;
    // Run with the program folder staged, right before the program starts (another
    // program taking hold of a file there, say).
    std::function<void(const std::string &programDir)> beforeProgram;
    // More environment for the program ("NAME=value"), e.g. its private runtime folder.
    std::vector<std::string> programEnv;
    // When not 0, the program folder is a file system of its own (a memory one, seen
    // by this thread and the programs it starts) with this many bytes free once the
    // program is staged; FillProgramFolder() takes them, FreeProgramFolder() gives back.
    std::size_t programFolderRoom = 0;
};

// A child process; ended (TERM, then KILL) when the handle goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // argv[0] is the program path; extraEnv entries are "NAME=value". stdinFd,
    // stdoutFd: descriptors for the child (-1: /dev/null); both are closed here.
    bool spawn(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
               int stdinFd, int stdoutFd, std::string *error);
    bool running();
    // Waits for the end; the exit code, 128+signal, or -1 on time-out.
    int wait(std::chrono::milliseconds timeout);
    void terminate(std::chrono::milliseconds grace = std::chrono::seconds(5));
    pid_t pid() const { return pid_; }
    // How an ended child ended: "exit code N", "signal N", or "" while it runs.
    std::string endDescription() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class PemdashSession {
public:
    explicit PemdashSession(SessionOptions options = {});
    ~PemdashSession();
    PemdashSession(const PemdashSession &) = delete;
    PemdashSession &operator=(const PemdashSession &) = delete;

    // Starts Xvfb, the simulator and pemdash, and connects to the hook.
    bool Start();
    const std::string &Error() const { return error_; }
    // Start failed because no network namespace of its own could be had (skip then).
    bool NetworkNamespaceRefused() const { return netnsRefused_; }

    // A raw hook command line; its answer line ("ok ..." / "err ..."), "" when the
    // program is gone.
    std::string Command(const std::string &line);
    // The value part of an "ok" answer ("" otherwise).
    std::string Get(const std::string &object, const std::string &property);
    std::string Text(const std::string &object);
    // Set, Type, Click, Select and ClickItem act as a user: the widget (or row) must be
    // where the pointer finds it; a click is the mouse's press and release there.
    bool Set(const std::string &object, const std::string &property, const std::string &value);
    bool Type(const std::string &object, const std::string &text);
    bool Click(const std::string &object);
    bool Visible(const std::string &object);
    // Closes the message box on top with its OK, as a user does, once one shows within
    // the time; false when none showed or it did not close (a notice that waited may
    // show in its place at once).
    bool CloseNote(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The edition window's function bar slides with its arrows, as a user slides it,
    // until the button ("widgetMainFunctionBar>pushButtonSettings") is in sight.
    bool SlideBarTo(const std::string &button);
    // The rows of the view, or the child rows of one of its rows ("2": a tree's third group).
    int Rows(const std::string &view, const std::string &parentRow = {});
    std::string Cell(const std::string &view, int row, int column);
    // The same for a row given as "<row>" or "<row>/<child row>" (a tree's second level).
    std::string Cell(const std::string &view, const std::string &row, int column);
    // One key of the record map a row of the view holds ("" when missing).
    std::string Key(const std::string &view, int row, const std::string &key);
    // The texts the row's painter draws, " | " between them, "*" before each bold one.
    std::string Painted(const std::string &view, int row);
    // The same for a row given as "<row>" or "<row>/<child row>".
    std::string Painted(const std::string &view, const std::string &row);
    bool Select(const std::string &view, int row);
    // A mouse click on a row of an item view: "3", or "1/2" for the third child of
    // the second top-level row; modifier "ctrl" or "shift" adds to the selection.
    bool ClickItem(const std::string &view, const std::string &row, const std::string &modifier = {});

    // An item view's row ("3" or "1/2") on the screen, scrolled into sight first;
    // nullopt when there is no such view or row.
    struct ScreenRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<ScreenRect> ItemRect(const std::string &view, const std::string &row);
    // The middle of the widget (row < 0) or of an item view's row in screen coordinates,
    // for xdotool's real pointer; nullopt when there is no such widget or row.
    std::optional<std::pair<int, int>> ScreenPos(const std::string &object, int row = -1);
    // xdotool moves the real pointer there (hover effects follow); false when it cannot.
    bool MoveMouseTo(const std::string &object, int row = -1);

    // Polls every 50 ms until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout);
    // Until the object's text contains the part.
    bool WaitForText(const std::string &object, const std::string &part, std::chrono::milliseconds timeout);

    // A line to the simulator's standard input; its answer lines up to "ok"/"error: ...".
    std::string Sim(const std::string &line);
    // The byte counts of the voice ports of modem `modem` so far: {received from the
    // program, sent to it}; {-1, -1} when it has no voice port.
    std::pair<long, long> VoiceBytes(std::size_t modem = 0);
    // A further simulated modem plugged in beside the first: a pem-modemsim of its own in
    // the same system root, with the profile's text and the extra after it (its own
    // "[ports]" numbers, which must differ from the first modem's, its own identity).
    // Its number for Sim(modem, line) is returned (1 for the first plugged so; -1 when it
    // did not start). Sim(modem, "unplug") takes it away as a stick pulled out goes: its
    // ports vanish from the device folder.
    int PlugModem(const std::string &profile, const std::string &profileExtra);
    // The same for modem number `modem` (0: the one the session started with).
    std::string Sim(std::size_t modem, const std::string &line);
    // Runs a script in the named web view of the program ("toolbar", "side", "home", "smsweb",
    // "mini") and returns its value as JSON; "" when the view is missing or no value
    // came within the timeout.
    std::string WebRun(const std::string &view, const std::string &script,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Presses the web toolbar's button of the link ("SMS", "Call", "phonebook") until the
    // page it leads to has arrived (a press made before the page's bridge was wired
    // does nothing, so it is made again every 5 s).
    bool OpenFromToolbar(const std::string &link, const std::function<bool()> &arrived,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // The address of the page the named web view shows ("" when there is no such view).
    std::string WebUrl(const std::string &view);
    // A PNG of the screen kept in the artifact folder; its path ("" on failure).
    std::string Screenshot(const std::string &name);
    // xdotool on the session's display with an argument vector: the real X input a
    // user's keyboard and mouse give; its exit code (-1 when it could not start).
    int Xdotool(const std::vector<std::string> &arguments) const;
    // Quits through the hook and returns the exit code (-1: did not end in 15 s).
    int Quit();
    // Waits for the program to end by itself; its exit code (-1: still running at the end).
    int WaitForExit(std::chrono::milliseconds timeout);
    // Quits the program and starts it again in the same folder, on the same X server
    // and modem (what it stored must be there again); false when either step fails.
    bool Restart();
    // The program folder's own file system (SessionOptions::programFolderRoom) made
    // full, and given its room back.
    void FillProgramFolder();
    void FreeProgramFolder();
    bool ProgramRunning();
    // The lines in which the program reported a modem call made off a device's
    // worker (on the GUI thread or another); the session's end fails the test
    // on each.
    std::vector<std::string> WorkerRuleBreaks() const;
    // The longest time the hook (answered on the GUI thread) took over `span`, less the
    // time the program's GUI thread or the calling thread only waited for a processor:
    // what the program itself held the answer up, which a machine loaded by other work
    // does not change.
    std::chrono::milliseconds SlowestAnswer(std::chrono::milliseconds span);
    // The program's process id (its GUI thread has the same id); -1 before Start.
    pid_t ProgramPid() const { return program_.pid(); }

    const std::string &Display() const { return display_; }
    std::string SysRoot() const { return root_.path(); }
    const std::string &ProgramDir() const { return programDir_; }
    const std::string &ArtifactDir() const { return artifactDir_; }

private:
    // A command that acts; false (the hook's reason on the error stream) unless "ok".
    bool Act(const std::string &line);
    bool enterNetworkNamespace();
    bool startX();
    // Adds the session's X cookie for the display to its authority file.
    bool addCookie(const std::string &display);
    bool startSimulator();
    // Starts a simulator on the profile file (a name in the system root) and waits for it.
    bool startModem(const std::string &profile, const std::string &profileExtra, const std::string &iniName);
    bool stageProgram();
    bool startProgram();
    bool connectHook(std::chrono::milliseconds timeout);
    std::string endedAtStartUp();
    bool fail(const std::string &why);
    // A simulated modem: its process and its control pipes.
    struct SimulatedModem {
        ChildProcess process;
        std::string iniName;
        int in = -1;
        int out = -1;
        std::string buffer;
    };
    std::string readSimLine(SimulatedModem &modem, std::chrono::milliseconds timeout);
    void keepLogs();

    SessionOptions options_;
    TempRoot root_;
    std::string error_;
    std::string display_;
    std::string programDir_;
    std::unique_ptr<SmallTmpfs> programDisk_;
    std::string artifactDir_;
    std::string hookPath_;
    std::string xauthority_;  // the X server's and its clients' authority file
    std::string cookie_;
    ChildProcess xserver_;
    ChildProcess trayer_;
    ChildProcess program_;
    // The simulated modems; the first is the one the session starts with.
    std::vector<std::unique_ptr<SimulatedModem>> modems_;
    int hook_ = -1;
    std::string hookBuffer_;
    bool quit_ = false;
    bool netnsRefused_ = false;
};

// The whole text of a file; "" when it cannot be read.
std::string ReadTextFile(const std::string &path);
// Sends `count` UDP datagrams of 1200 bytes through the data link the stand-in pppd
// brings up (to its peer, which hands every packet back, so both directions count).
void PushTrafficThroughLink(int count);

// Whether one of the program's log files (its "Log" folder) holds the text.
bool ProgramLogsContain(const std::string &programDir, const std::string &text);

} // namespace pemtest
