// The manifest's readers on 1 MB inputs: the value serialization reader on an asset list of
// 10,000 entries as the writer emits it, and the JSON reader beside nlohmann::json on the same
// texts (a structured manifest, and one whose asset list is a single string).
// bench-link: quillfen_runtime
#include "runtime/JsonReader.hpp"
#include "runtime/Object.hpp"
#include "runtime/SerializedValueReader.hpp"
#include "runtime/SerializedValueWriter.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// The serialized asset list holds all of these entries, and the structured manifest holds half.
constexpr int kEntries = 10000;

// Zero-pads to five digits, so 42 becomes "00042"; the indexes used here stay below 10,000.
std::string number(int i) {
    std::string s = std::to_string(i);
    return std::string(5 - s.size(), '0') + s;
}

// For i = 120 the path is "assets/chapter-00001/scene 00120/picture-00120.png", the type is
// types[0] "IMAGE" and the size is 1000 + 4440 = 5440. Preload is true (120 % 3 == 0), and
// className "__ASSET__picture_00120" is added because 120 % 4 == 0.
runtime::Dynamic assetEntry(int i) {
    static const char* types[] = {"IMAGE", "SOUND", "TEXT", "FONT", "BINARY"};
    auto o = runtime::AnonObject::make();
    std::string path =
        "assets/chapter-" + number(i / 100) + "/scene " + number(i) + "/picture-" + number(i) + ".png";
    o->setFieldByName("id", path);
    o->setFieldByName("path", path);
    o->setFieldByName("type", types[i % 5]);
    o->setFieldByName("size", 1000 + i * 37);
    o->setFieldByName("preload", i % 3 == 0);
    if (i % 4 == 0) o->setFieldByName("className", "__ASSET__picture_" + number(i));
    return runtime::Dynamic(o);
}

const std::string& assetList() {
    // Built once on first call, so generating the input is never part of a timed loop.
    static const std::string text = [] {
        auto list = runtime::Array::make();
        for (int i = 0; i < kEntries; ++i) list->items.push_back(assetEntry(i));
        return runtime::writeSerializedValue(runtime::Dynamic(list));
    }();
    return text;
}

// Escapes only double quotes and backslashes; every other character is copied through unchanged.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// Half the asset list as JSON structure: about 1 MB of objects, arrays, strings, numbers and
// literals.
const std::string& structuredManifest() {
    static const std::string text = [] {
        // The two null literals and the rootPath give the reader literals and short strings before
        // the long entries array.
        std::string out = "{\"name\":null,\"libraryType\":null,\"rootPath\":\"lib\",\"entries\":[\n";
        for (int i = 0; i < kEntries / 2; ++i) {
            runtime::ObjectPtr e = assetEntry(i).asObject();
            // A comma and newline go before every entry except the first.
            out += i ? ",\n" : "";
            out += "  {\"id\":" + jsonString(e->getFieldByName("id").asString()) +
                   ",\"path\":" + jsonString(e->getFieldByName("path").asString()) +
                   ",\"type\":" + jsonString(e->getFieldByName("type").asString()) +
                   ",\"size\":" + std::to_string(e->getFieldByName("size").asInt()) +
                   ",\"ratio\":" + std::to_string(i * 0.125) +
                   ",\"preload\":" + (e->getFieldByName("preload").asBool() ? "true" : "false") +
                   ",\"tags\":[\"a\\u00e9\",null," + std::to_string(i) + "]}";
        }
        return out + "\n]}";
    }();
    return text;
}

// The shape of the shipped manifest: the asset list is one JSON string.
const std::string& stringManifest() {
    // The whole serialized list becomes one JSON string value, so most of the parse is spent
    // scanning a single long string.
    static const std::string text =
        "{\"name\":null,\"assets\":" + jsonString(assetList()) + ",\"rootPath\":\"lib\",\"version\":2}";
    return text;
}

void setBytes(benchmark::State& state, const std::string& text) {
    // Bytes processed is iterations times the input size, which lets the report show throughput.
    // The input_bytes counter records the size of one input.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["input_bytes"] = double(text.size());
}

void BM_SerializedAssetList(benchmark::State& state) {
    const std::string& text = assetList();
    // DoNotOptimize keeps the parsed value from being discarded unused.
    for (auto _ : state) benchmark::DoNotOptimize(runtime::readSerializedValue(text));
    setBytes(state, text);
}

void BM_JsonStructured_Ours(benchmark::State& state) {
    const std::string& text = structuredManifest();
    for (auto _ : state) benchmark::DoNotOptimize(runtime::parseJson(text));
    setBytes(state, text);
}

void BM_JsonStructured_Nlohmann(benchmark::State& state) {
    const std::string& text = structuredManifest();
    // Parses the same text as the runtime reader, so the two results can be compared directly.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    setBytes(state, text);
}

void BM_JsonStringManifest_Ours(benchmark::State& state) {
    const std::string& text = stringManifest();
    for (auto _ : state) benchmark::DoNotOptimize(runtime::parseJson(text));
    setBytes(state, text);
}

void BM_JsonStringManifest_Nlohmann(benchmark::State& state) {
    const std::string& text = stringManifest();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    setBytes(state, text);
}

BENCHMARK(BM_SerializedAssetList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonStructured_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonStructured_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonStringManifest_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonStringManifest_Nlohmann)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
