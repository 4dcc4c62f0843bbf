#pragma once

#include "platform/display/TextField.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwibo::platform {

class DisplayObject;
class HeadlessHarness;

// Finds the texts that do not fit their boxes among what a stage shows: a
// text field that is visible (it and every parent shown, not faded out, on
// the stage and inside its parents' clips) and whose laid-out lines are
// wider or taller than its box or cut. A one-line input's own field scrolls
// inside the input on purpose and is never counted.
//
// The tour and the screenshot tools run it on every screen at rest;
// KWIBO_FIT_CHECK says whether a clipped text only gets a line ("report")
// or also fails the tool ("fail", the default).
class TextFitCheck {
public:
    enum class Mode { Report, Fail };

    struct Clipped {
        // The screen the text lies on (its class), or "stage" outside any.
        std::string screen;
        // What laid the box out: the nearest parent of the app's own
        // classes, with the kit's control below it ("KWButton > KitButton").
        std::string owner;
        std::string text;
        TextField::Clip clip;
    };

    // Every visible clipped text field under `root`, depth first.
    static std::vector<Clipped> find(DisplayObject& root);

    // From KWIBO_FIT_CHECK: unset or "fail" fails, "report" reports;
    // anything else is refused (nullopt).
    static std::optional<Mode> modeFromEnvironment();

    // One line for a clipped text, e.g.
    // `CategoriesView (CategoryComplexCell) at 320x480: "Quizzes ..." is too wide`.
    static std::string describe(const Clipped& clipped, std::string_view size);

    // Lists every clipped text on the harness's stage on standard error,
    // each line headed by `where` (the tool and its scene); the number found.
    static std::size_t report(HeadlessHarness& harness, std::string_view where);
};

} // namespace kwibo::platform
