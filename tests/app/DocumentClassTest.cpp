// DocumentClass: it joins its container before Main's set-up, and says "addedToStage" again
// once the set-up is done.
#include "app/DocumentClass.hpp"
#include "openfl/display/Stage.hpp"
#include "support/GamePack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using openfl::events::Event;
using openfl::events::Listener;

namespace {

// One event as heard: its type, whether it bubbles, and the document's parent and stage at that
// moment. The last two are kept as raw pointers to compare identity.
struct Heard {
    std::string type;
    bool bubbles;
    const void* parent;
    const void* stage;
};

} // namespace

TEST(DocumentClass, JoinsTheContainerFirstAndSaysAddedToStageTwice) {
    testsupport::FakeNative fake;
    testsupport::GamePack pack(fake, {"o", "s\na/1\nb/2\nc/3", "l:m:h"});
    auto stage = std::make_shared<openfl::display::Stage>(nullptr, 800, 600, 0, false);
    const auto& container = stage->rootClip();
    // A sprite is added first, so the document cannot end up last just by being the only child.
    container->addChild(std::make_shared<openfl::display::Sprite>());
    std::vector<Heard> heard;
    // Capture on the stage hears what the document hears before it has listeners of its own.
    for (const char* type : {"added", "addedToStage"})
        stage->addEventListener(
            type, Listener::of([&](Event& e) {
                const auto* target = dynamic_cast<const openfl::display::DisplayObject*>(e.target());
                // Events aimed at other display objects are ignored.
                if (!dynamic_cast<const DocumentClass*>(target)) return;
                heard.push_back({e.type(), e.bubbles(), target->parent(), target->stage()});
            }),
            true);

    // create adds the document to the container itself; nothing here calls addChild.
    auto document = DocumentClass::create(*container);

    // Three events: added, then addedToStage twice. Parent and stage are already set at the first
    // one, which shows the document joined before its set-up.
    ASSERT_EQ(heard.size(), 3u);
    const Heard expected[] = {
        {"added", true, container.get(), stage.get()},
        {"addedToStage", false, container.get(), stage.get()},
        {"addedToStage", false, container.get(), stage.get()},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(heard[i].type, expected[i].type) << i;
        EXPECT_EQ(heard[i].bubbles, expected[i].bubbles) << i;
        EXPECT_EQ(heard[i].parent, expected[i].parent) << i;
        EXPECT_EQ(heard[i].stage, expected[i].stage) << i;
    }
    // The document ends up as the container's last child.
    EXPECT_EQ(container->getChildAt(container->numChildren() - 1), document);
    EXPECT_EQ(document->className(), "DocumentClass");
}
