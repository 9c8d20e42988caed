// The native module search on Windows: copies of a stand-in module planted in the program's
// folder, the working folder, a folder on PATH and the system folder, and which one is opened.
#include "lime/system/NativeApi.hpp"
#include "lime/system/NativeLibrary.hpp"
#include "windows/ChildProcess.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using lime::system::NativeLibrary;

namespace {

// Where a copy can be planted: Program, Working and OnPath are temporary folders made for each
// case, while System is the real system folder that other processes share.
enum class Folder { Program, Working, OnPath, System };

struct Plant {
    Folder folder;
    const char* suffix; // appended to the module name: ".dll", ".ndll" or ""
};

struct SearchCase {
    const char* what;
    std::vector<Plant> plants;
    int opened; // index into plants, or -1 when none may be opened
};

fs::path systemFolder() {
    wchar_t buffer[MAX_PATH];
    // GetSystemDirectoryW returns the length without the terminator, which sizes the wstring.
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return fs::path(std::wstring(buffer, length));
}

// A temporary program folder, working folder and PATH folder, removed with the object, plus
// the copies planted in the system folder.
class SearchFolders {
public:
    // The process id and case index keep concurrent runs and successive cases in separate folders;
    // the system folder is used but never created.
    explicit SearchFolders(int index)
        : root_(fs::temp_directory_path() /
                ("quillfen-search-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(index))) {
        for (Folder folder : {Folder::Program, Folder::Working, Folder::OnPath})
            fs::create_directories(path(folder));
    }
    // Only copies in the system folder are removed one by one, since everything else goes with
    // root_; errors are ignored so that a file still held open does not make the destructor throw.
    ~SearchFolders() {
        std::error_code ignored;
        for (const fs::path& file : planted_)
            if (file.parent_path() == systemFolder()) fs::remove(file, ignored);
        fs::remove_all(root_, ignored);
    }
    SearchFolders(const SearchFolders&) = delete;
    SearchFolders& operator=(const SearchFolders&) = delete;

    fs::path path(Folder folder) const {
        switch (folder) {
        case Folder::Program: return root_ / "program";
        case Folder::Working: return root_ / "working";
        case Folder::OnPath: return root_ / "on-path";
        case Folder::System: return systemFolder();
        }
        // Reached only for a value outside the enum.
        return root_;
    }
    fs::path plant(const fs::path& module, Folder folder, const std::string& file) {
        // The destination is recorded before copying, so the destructor's cleanup covers it.
        planted_.push_back(path(folder) / file);
        fs::copy_file(module, planted_.back(), fs::copy_options::overwrite_existing);
        return planted_.back();
    }

private:
    fs::path root_;
    std::vector<fs::path> planted_;
};

// Sets PATH for the programs started while the object lives.
class PathPrepended {
public:
    // Reads PATH with the length GetEnvironmentVariableW returns and puts the folder first;
    // started children inherit this environment, and the destructor puts the saved value back.
    explicit PathPrepended(const fs::path& folder) {
        wchar_t buffer[32767];
        const DWORD length = GetEnvironmentVariableW(L"PATH", buffer, 32767);
        saved_.assign(buffer, length);
        SetEnvironmentVariableW(L"PATH", (folder.wstring() + L";" + saved_).c_str());
    }
    ~PathPrepended() { SetEnvironmentVariableW(L"PATH", saved_.c_str()); }
    PathPrepended(const PathPrepended&) = delete;
    PathPrepended& operator=(const PathPrepended&) = delete;

private:
    std::wstring saved_;
};

// Entry point names in the list's order; the loader's error text names the entry point at which
// loading stopped.
std::string entryPoint(int index) {
    int count = 0;
    return lime::system::nativeEntryPointNames(&count)[index];
}

} // namespace

TEST(WindowsNativeSearch, ProgramFolderFirstThenTheSystemSearchWithBackslashes) {
    const std::vector<std::string> expected = {
        "C:\\game\\lime.dll", "C:\\game\\lime.ndll", "C:\\game\\lime", "lime.dll", "lime.ndll", "lime",
    };
    // Checks candidates without touching the disk: each of the three names is first joined to the
    // program folder with a backslash, then all three are repeated bare for the system search.
    EXPECT_EQ(NativeLibrary::candidates("lime", "C:\\game"), expected);
    // An empty program folder drops the three folder-qualified names.
    EXPECT_EQ(NativeLibrary::candidates("lime", ""),
              std::vector<std::string>(expected.begin() + 3, expected.end()));
}

TEST(WindowsNativeSearch, PlantedModulesOpenInTheSafeOrder) {
    const fs::path probe = testsupport::besideThisProgram("windows_search_probe.exe");
    const fs::path module = testsupport::besideThisProgram("windows_planted_module.dll");
    ASSERT_TRUE(fs::exists(probe) && fs::exists(module)) << probe << " " << module;
    const SearchCase cases[] = {
        {"the program folder's .dll", {{Folder::Program, ".dll"}}, 0},
        {"the program folder's .ndll", {{Folder::Program, ".ndll"}}, 0},
        {"the program folder's bare name, not name.dll", {{Folder::Program, ""}}, 0},
        {".dll before .ndll before the bare name",
         {{Folder::Program, ""}, {Folder::Program, ".ndll"}, {Folder::Program, ".dll"}},
         2},
        {".ndll before the bare name", {{Folder::Program, ""}, {Folder::Program, ".ndll"}}, 1},
        {"the system folder's .dll", {{Folder::System, ".dll"}}, 0},
        {"every name in the program folder before the system folder",
         {{Folder::System, ".dll"}, {Folder::Program, ""}},
         1},
        {"never the working folder",
         {{Folder::Working, ".dll"}, {Folder::Working, ".ndll"}, {Folder::Working, ""}},
         -1},
        {"never a folder on PATH",
         {{Folder::OnPath, ".dll"}, {Folder::OnPath, ".ndll"}, {Folder::OnPath, ""}},
         -1},
        {"nothing planted", {}, -1},
    };
    int index = 0;
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of this run only: the system folder is shared with whatever else runs in Wine.
        const std::string name = "quillfen_planted_" + std::to_string(GetCurrentProcessId());
        // New folders for each case, so that copies planted for one case cannot be found in the
        // next.
        SearchFolders folders(index++);
        std::vector<fs::path> planted;
        for (const Plant& plant : c.plants)
            planted.push_back(folders.plant(module, plant.folder, name + plant.suffix));
        const fs::path program = folders.path(Folder::Program) / "probe.exe";
        // The probe runs from the program folder, making that the folder searched as the
        // program's.
        fs::copy_file(probe, program);

        testsupport::ChildResult run;
        {
            // The block puts PATH back as soon as the child has ended.
            PathPrepended onPath(folders.path(Folder::OnPath));
            // The module name is the only argument; it is ASCII, so widening it char by char is
            // exact.
            run = testsupport::runChild(program, std::wstring(name.begin(), name.end()),
                                        folders.path(Folder::Working));
        }
        // Each planted copy prints "loaded <its path>" when it is mapped, so the first such line
        // names the copy that was opened.
        const size_t at = run.output.find("loaded ");
        if (c.opened < 0) {
            EXPECT_EQ(at, std::string::npos) << run.output;
            // With no copy opened, the loader's error names the module and the first entry point.
            EXPECT_NE(run.output.find("Could not load module " + name + "@" + entryPoint(0)),
                      std::string::npos)
                << run.output;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << run.output;
        // 7 is the length of "loaded "; the path ends at the first CR or LF after it.
        const std::string line = run.output.substr(at + 7, run.output.find_first_of("\r\n", at) - at - 7);
        EXPECT_TRUE(fs::equivalent(fs::u8path(line), planted[static_cast<size_t>(c.opened)]))
            << line << " opened, expected " << planted[static_cast<size_t>(c.opened)];
        // A second "loaded " would mean another copy was mapped as well.
        EXPECT_EQ(run.output.find("loaded ", at + 1), std::string::npos) << "one copy only: " << run.output;
        // The stand-in has only the first entry point: the load fails at the second.
        EXPECT_NE(run.output.find("Could not load module " + name + "@" + entryPoint(1)), std::string::npos)
            << run.output;
    }
}
