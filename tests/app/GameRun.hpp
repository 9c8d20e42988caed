// GameRun: a Main on a stage of its own over a content pack on the fake native module, with a
// fixed random sequence, the fake module's virtual clock for the timers, and clicks sent through the stage as
// the window sends them. The traces on standard output are captured for each test.
#pragma once

#include "app/DocumentClass.hpp"
#include "openfl/display/Stage.hpp"
#include "runtime/Random.hpp"
#include "support/GamePack.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class GameRun : public testing::Test {
protected:
    // A pool of n entries "story k" with the choices "a k/v0", "b k/v1", "c k/v2".
    static std::string pool(int n, int v0 = 1, int v1 = 2, int v2 = 3) {
        std::string text;
        for (int k = 0; k < n; ++k)
            text += std::string(k ? ":" : "") + "story " + std::to_string(k) + "\na " + std::to_string(k) +
                    "/" + std::to_string(v0) + "\nb " + std::to_string(k) + "/" + std::to_string(v1) +
                    "\nc " + std::to_string(k) + "/" + std::to_string(v2) + "\n";
        return text;
    }

    void begin(const GameFiles& files) {
        runtime::setRandomSource([this](int32_t) {
            if (draws.empty()) return 0;
            const int32_t next = draws.front();
            draws.pop_front();
            return next;
        });
        pack = std::make_unique<GamePack>(fake, files);
        stage = std::make_shared<openfl::display::Stage>(nullptr, 800, 600, 0, false);
        testing::internal::CaptureStdout();
        capturing = true;
        game = DocumentClass::create(*stage->rootClip());
    }
    void TearDown() override {
        // GoogleTest reports failures on standard output, which the capture would swallow.
        if (capturing) {
            const std::string rest = testing::internal::GetCapturedStdout();
            if (HasFailure()) std::cout << rest;
        }
        game.reset();
        stage.reset();
        pack.reset();
        runtime::setRandomSource(nullptr);
    }

    // Main's trace lines written since the last call; the sound player's lines of the same span
    // are kept in soundTraces (its own tests check them whole).
    std::vector<std::string> traces() {
        std::vector<std::string> lines;
        soundTraces.clear();
        std::istringstream in(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(in, line);)
            (line.starts_with("SongPlayer:") ? soundTraces : lines).push_back(line);
        testing::internal::CaptureStdout();
        return lines;
    }
    std::vector<std::string> soundTraces;

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fake.advance(10);
            openfl::utils::Timer::serviceTimers();
        }
    }
    void click(double x, double y) {
        stage->onMouse(LIME_MOUSE_DOWN, x, y);
        stage->onMouse(LIME_MOUSE_UP, x, y);
    }
    // The play area, away from the choice panel.
    void clickPlayArea() { click(200, 200); }
    // The choice button of slot k, at its stage place.
    void clickSlot(int k) { click(630, 450 + 30 * k + 10); }
    // Clicks the play area until the script has been read to its end.
    void readScript() {
        for (int i = 0; i < 100 && !game->GameEve->checkEvent(); ++i) clickPlayArea();
        ASSERT_TRUE(game->GameEve->checkEvent());
    }
    uint32_t shownColour() const {
        const auto& data = game->eveImage->bitmapData();
        return data ? data->getPixel32(0, 0) : 0;
    }
    std::string label(int k) const {
        return std::static_pointer_cast<openfl::text::TextField>(
                   game->buttonSet->getChildByName("txt" + std::to_string(k)))
            ->text();
    }

    FakeNative fake;
    std::unique_ptr<GamePack> pack;
    std::shared_ptr<openfl::display::Stage> stage;
    std::shared_ptr<DocumentClass> game;
    std::deque<int32_t> draws; // the next draws of randomBelow; 0 once used up
    bool capturing = false;
};

} // namespace testsupport
