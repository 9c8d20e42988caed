// The cutting of the event files: the pool into entries, an entry into its story and choices, a
// choice line into label and value, end.dat into its endings. Every separator is one ASCII byte,
// so the files are cut byte by byte; nothing is converted, a BOM and CRs stay where they are.
#include "app/Main.hpp"

#include "runtime/Text.hpp"

#include <cstdint>

int32_t Main::readChoiceValue(const std::string& valueText) {
    return runtime::parseInteger(valueText).value_or(0);
}

Main::Texts Main::cutPool(const runtime::NullableString& poolText) {
    Texts entries;
    for (std::string& entry : runtime::splitText(poolText, ":")) entries.emplace_back(std::move(entry));
    return entries;
}

Main::Choice Main::cutChoice(const runtime::NullableString& line) {
    const std::vector<std::string> pieces = runtime::splitText(line, "/");
    Choice choice;
    choice.label = pieces[0];
    if (pieces.size() > 1)
        choice.value = readChoiceValue(runtime::trimWhitespace(std::string_view(pieces[1])));
    return choice;
}

Main::EventEntry Main::cutEntry(const runtime::NullableString& entry) {
    const std::vector<std::string> lines = runtime::splitText(runtime::trimWhitespace(entry), "\n");
    const size_t count = lines.size();
    const size_t firstChoice = count >= 3 ? count - 3 : count - 1;
    EventEntry cut;
    if (count >= 3) {
        for (size_t i = 0; i < firstChoice; ++i) cut.story += (i ? "\n" : "") + lines[i];
    } else if (count == 2) {
        cut.story = lines[0];
    }
    for (size_t c = 0; c < cut.choices.size(); ++c) {
        const size_t at = firstChoice + c;
        cut.choices[c] = cutChoice(at < count ? runtime::NullableString(lines[at]) : std::nullopt);
    }
    return cut;
}

runtime::NullableString Main::cutEnding(const runtime::NullableString& endText, int k) {
    std::vector<std::string> parts = runtime::splitText(endText, ":");
    if (k < 0 || static_cast<size_t>(k) >= parts.size()) return std::nullopt;
    return std::move(parts[static_cast<size_t>(k)]);
}
