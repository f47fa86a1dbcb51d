#include "dataconn/PppConfigFiles.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "Public/FileUtil.h"
#include "pem/PemSysPath.h"

namespace pem::dataconn::ppp {

namespace {

constexpr mode_t kPublicMode = 0644;
constexpr mode_t kSecretMode = 0600;

bool ensureParent(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

bool replaceFile(const std::string& path, std::string_view text, mode_t mode)
{
    return ensureParent(path) && writeFileAtomic(path, text, mode);
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool fileExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

bool writeSecrets(const char* logicalFile, std::string_view entry)
{
    const std::string path = sysPath(logicalFile);
    std::string existing;
    if (fileExists(path)) {
        auto text = readWholeFile(path);
        if (!text)
            return false; // never lose the entries we cannot read
        existing = std::move(*text);
    }
    return replaceFile(path, mergeSecrets(existing, entry), kSecretMode);
}

bool writeAuthorization(const DialSettings& s)
{
    if (s.auth == PppAuth::None)
        return true;
    const std::string entry = secretsEntry(s.user, s.password);
    bool ok = true;
    if (s.auth == PppAuth::Pap || s.auth == PppAuth::Both)
        ok = writeSecrets(kPapSecretsFile, entry) && ok;
    if (s.auth == PppAuth::Chap || s.auth == PppAuth::Both)
        ok = writeSecrets(kChapSecretsFile, entry) && ok;
    return ok;
}

bool backupSystemOptions()
{
    const std::string options = sysPath(kSystemOptionFile);
    const std::string backup = sysPath(kBackupOptionFile);
    if (!fileExists(options))
        return removeFile(backup); // a restore then leaves no option file
    const auto current = readWholeFile(options);
    if (!current)
        return false;
    if (isOwnOptionFile(*current))
        return true; // the system's file is in the backup already
    return replaceFile(backup, *current, kSecretMode);
}

bool installFile(const char* ownFile, const char* logicalTarget)
{
    const auto text = readWholeFile(ownFile);
    return text && replaceFile(sysPath(logicalTarget), *text, kPublicMode);
}

} // namespace

bool installMyConfigFiles()
{
    return backupSystemOptions() && installFile(kMyOptionFile, kSystemOptionFile) &&
           installFile(kMyChatScript, kSystemChatScript);
}

bool prepareBeforeDial(const DialSettings& s, int chatTimeoutSeconds)
{
    bool ok = replaceFile(kMyOptionFile, optionFileText(s), kPublicMode) &&
              replaceFile(kMyChatScript, chatScriptText(s, chatTimeoutSeconds), kPublicMode);
    ok = ok && writeAuthorization(s);
    if (ok && !s.peerDns)
        ok = replaceFile(sysPath(kPppResolverFile), resolverText(s.primaryDns, s.secondaryDns), kPublicMode);
    return ok && installMyConfigFiles();
}

bool cleanupAfterDial()
{
    const std::string options = sysPath(kSystemOptionFile);
    const auto current = readWholeFile(options);
    if (!current || !isOwnOptionFile(*current))
        return true; // the system's file (or none) is in place
    const std::string backup = sysPath(kBackupOptionFile);
    if (!fileExists(backup))
        return removeFile(options);
    const auto saved = readWholeFile(backup);
    return saved && replaceFile(options, *saved, kPublicMode);
}

} // namespace pem::dataconn::ppp
