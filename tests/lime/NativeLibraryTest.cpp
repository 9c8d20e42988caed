// lime.system.NativeLibrary: where the module is looked for and how a failure reads.
#include "lime/system/NativeLibrary.hpp"
#include "lime/system/NativeApi.hpp"
#include "runtime/Error.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using lime::system::NativeLibrary;

namespace {
// Returns the load error's text, or an empty string if the load succeeds.
std::string loadError(const std::string& name) {
    try {
        NativeLibrary::load(name);
    } catch (const runtime::Error& e) {
        return e.text();
    }
    return "";
}

// Restores the working folder when a test leaves.
class InFolder {
public:
    // Saves the current working folder and switches to dir; the destructor switches back.
    explicit InFolder(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};
} // namespace

// For "lime" the candidates are the program folder with ".so", ".ndll" and no extension, followed
// by the same three bare names left to the system search. None begins with "./".
TEST(NativeLibrary, ProgramFolderFirstThenTheSystemSearchNeverTheWorkingFolder) {
    const std::vector<std::string> expected = {
        "/opt/game/lime.so", "/opt/game/lime.ndll", "/opt/game/lime", "lime.so", "lime.ndll", "lime",
    };
    EXPECT_EQ(NativeLibrary::candidates("lime", "/opt/game"), expected);
    for (const std::string& path : NativeLibrary::candidates("lime", "/opt/game"))
        EXPECT_NE(path.rfind("./", 0), 0u) << path;
}

// The failure text joins the module name and the first entry point with "@". A failed load leaves
// no native table installed.
TEST(NativeLibrary, AMissingFileNamesTheFirstEntryPoint) {
    EXPECT_EQ(loadError("quillfen_no_such_module"),
              "Could not load module quillfen_no_such_module@lime_app_exec");
    EXPECT_FALSE(lime::system::nativeInstalled());
}

// The copy exists only in a folder named after this process id, which becomes the working folder.
// A loader that searched the working folder would find it there, so the load must fail.
TEST(NativeLibrary, AModuleInTheWorkingFolderIsNotLoaded) {
    const std::filesystem::path module = std::filesystem::path(QUILLFEN_GAME_DIR) / "lime.so";
    if (!std::filesystem::exists(module)) GTEST_SKIP() << "the native module is not built";
    // A real module under a name that only the working folder holds.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillfen-planted-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(module, dir / "quillfen_planted.so",
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    {
        // The scope restores the working folder before the folder is deleted.
        InFolder inPlanted(dir);
        error = loadError("quillfen_planted");
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(error, "Could not load module quillfen_planted@lime_app_exec");
    EXPECT_FALSE(lime::system::nativeInstalled());
}
