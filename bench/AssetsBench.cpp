// Asset library costs: opening and preloading a 1,000-entry library from disk (texts and small
// pictures, decoded by the real native module), and lookups answered from a cache against
// lookups that read (and decode) the file at every call.
#include "lime/utils/Assets.hpp"
#include "lime/utils/Preloader.hpp"
#include "openfl/utils/Assets.hpp"
#include "runtime/Object.hpp"
#include "runtime/SerializedValueWriter.hpp"
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;

// A folder of 500 texts and 500 4x3 PNG pictures with two manifests: all preloaded, none.
class BenchAssets {
public:
    // Makes a fresh folder under the system temp directory and fills it with 1,000 files: even
    // indexes get a text and odd ones a copy of the PNG fixture. Both manifests list the same
    // files with the same sizes and differ only in their preload flag.
    BenchAssets() {
        std::string pattern = (fs::temp_directory_path() / "quillfen-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer; a null
        // result means no folder was made, and every benchmark depends on one.
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        // The build passes sources by absolute path, so the fixture is found beside this file.
        std::ifstream in(fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/rgba_4x3.png",
                         std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty read means the fixture was not found beside the sources.
        if (png.empty()) std::abort();
        fs::create_directories(root_ / "assets");
        fs::create_directories(root_ / "manifest");
        auto preloaded = runtime::Array::make();
        auto lazy = runtime::Array::make();
        for (int i = 0; i < 1000; ++i) {
            const bool text = i % 2 == 0;
            const std::string id = "assets/" + std::to_string(i) + (text ? ".dat" : ".png");
            // For i = 500 the id is "assets/500.dat" and the content is 200 copies of 'g' ('a' +
            // 500 % 26 = 'a' + 6) plus CRLF, 202 bytes. For i = 501 it is "assets/501.png" holding
            // the PNG bytes.
            const std::string bytes = text ? std::string(200, 'a' + i % 26) + "\r\n" : png;
            std::ofstream(root_ / id, std::ios::binary) << bytes;
            preloaded->items.push_back(entryOf(id, text ? "TEXT" : "IMAGE", bytes.size(), true));
            lazy->items.push_back(entryOf(id, text ? "TEXT" : "IMAGE", bytes.size(), false));
        }
        writeManifest("preloaded.json", preloaded);
        writeManifest("lazy.json", lazy);
    }
    // Runs at static destruction, after every benchmark, and takes the whole temporary tree with
    // it.
    ~BenchAssets() { fs::remove_all(root_); }

    // Opens "default" from one of the manifests; returns once it is preloaded.
    void open(const char* manifest) const {
        // Libraries loaded by an earlier call are dropped first, so each open reads the manifest
        // and files again.
        lime::utils::Assets::unloadLibraries();
        // Ends with a slash because the manifest paths are relative, such as "assets/500.dat".
        lime::utils::Assets::defaultRootPath = root_.string() + "/";
        lime::utils::Assets::libraryPaths.set("default", root_.string() + "/manifest/" + manifest);
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
        // An incomplete preload would make the timings meaningless, so the run stops.
        if (!preloader.complete()) std::abort();
    }

private:
    // The id and the path are the same relative path, and the size is the byte count written to
    // disk.
    static Dynamic entryOf(const std::string& id, const char* type, size_t size, bool preload) {
        auto e = runtime::AnonObject::make();
        e->setFieldByName("id", id);
        e->setFieldByName("path", id);
        e->setFieldByName("type", type);
        e->setFieldByName("size", static_cast<int32_t>(size));
        e->setFieldByName("preload", preload);
        return e;
    }
    void writeManifest(const char* name, const runtime::ArrayPtr& list) const {
        // The serialized list goes into the manifest as the string value of "assets", not as JSON
        // structure.
        std::ofstream(root_ / "manifest" / name)
            << "{\"assets\":\"" << runtime::writeSerializedValue(list) << "\"}";
    }
    fs::path root_;
};

// A function-local static, so the folder is built on first use and is not timed inside any loop.
// It is shared by all benchmarks and removed at exit.
const BenchAssets& assets() {
    static const BenchAssets shared;
    return shared;
}

void BM_OpenAndPreload1000(benchmark::State& state) {
    testsupport::loadRealNative();
    for (auto _ : state) assets().open("preloaded.json");
    // Each iteration opens 1,000 entries, so items per second counts entries.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OpenAndPreload1000)->Unit(benchmark::kMillisecond);

void BM_OpenWithoutPreloading1000(benchmark::State& state) {
    testsupport::loadRealNative();
    for (auto _ : state) assets().open("lazy.json");
}
BENCHMARK(BM_OpenWithoutPreloading1000)->Unit(benchmark::kMillisecond);

void BM_GetText(benchmark::State& state) {
    testsupport::loadRealNative();
    // Arg 1 opens the preloaded manifest and Arg 0 the lazy one. Entry 500 is a text because its
    // index is even.
    assets().open(state.range(0) ? "preloaded.json" : "lazy.json");
    for (auto _ : state) benchmark::DoNotOptimize(openfl::utils::Assets::getText("assets/500.dat"));
    state.SetLabel(state.range(0) ? "preloaded (text cache)" : "read at every call");
}
BENCHMARK(BM_GetText)->Arg(1)->Arg(0);

void BM_GetBitmapData(benchmark::State& state) {
    testsupport::loadRealNative();
    assets().open("lazy.json");
    // Starts the display-layer cache empty. With cached set, only the first call decodes and later
    // calls are answered from the cache. Entry 501 is a PNG because its index is odd.
    openfl::utils::Assets::cache().clear();
    const bool cached = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(openfl::utils::Assets::getBitmapData("assets/501.png", cached));
    state.SetLabel(cached ? "display-layer cache" : "read and decoded at every call");
}
BENCHMARK(BM_GetBitmapData)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
