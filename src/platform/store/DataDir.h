#pragma once
// The directory holding the player's save data, the engine log and the analytics file.
// It is the --data-dir value when one is given, else $XDG_DATA_HOME/coilrun, else
// $HOME/.local/share/coilrun. An XDG_DATA_HOME that is empty or relative is ignored, as the
// base-directory convention requires.
#include <string>
#include <string_view>

namespace platform {

class DataDir {
public:
    static constexpr const char* kAppName = "coilrun";
    static constexpr const char* kLogFileName = "coilrun.log";

    // The directory chosen from these inputs, without touching the disk. An empty
    // `dataDirOption` means no --data-dir was given; null or empty variables count as unset.
    // A relative --data-dir is made absolute against the working directory, so a later change
    // of directory does not move the saves. Throws DataError when nothing names a directory.
    static std::string ResolvePath(std::string_view dataDirOption, const char* xdgDataHome,
                                   const char* home);

    // Resolves from the process environment and creates the directory with its parents.
    // Throws DataError naming the path when it cannot be created or is not a directory.
    static DataDir Open(std::string_view dataDirOption = {});

    const std::string& Path() const { return _path; }
    // The path of a file inside the directory.
    std::string File(std::string_view name) const;

    // Sends the engine log to coilrun.log here from now on (appending). As with
    // Log::OpenFile, a log file that cannot be opened is a warning, not an error: returns false.
    bool OpenLogFile() const;

private:
    explicit DataDir(std::string path) : _path(std::move(path)) {}

    std::string _path;
};

}  // namespace platform
