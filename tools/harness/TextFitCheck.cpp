/*
 * Walks a display tree and collects the text fields whose text does not fit their box, each with
 * its screen and the object that laid it out. find() starts a recursive visit with the stage's
 * area, and the visit narrows that area at every clip rectangle, so text wholly out of view is not
 * counted. report() runs find() on a harness's stage as the caller left it, stepping no frame, and
 * prints a line for each hit. modeFromEnvironment() only reads a setting; acting on it is up to
 * the caller.
 */
#include "harness/TextFitCheck.h"

#include "harness/HeadlessHarness.h"
#include "platform/controls/Screen.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/input/TextInput.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kwibo::platform {

namespace {

std::string qualifiedName(const DisplayObject& object)
{
    const char* raw = typeid(object).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with free, not delete. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : raw;
}

// The class name without its namespaces.
std::string className(const DisplayObject& object)
{
    std::string out = qualifiedName(object);
    if (const auto colon = out.rfind("::"); colon != std::string::npos) {
        out.erase(0, colon + 2);
    }
    return out;
}

// The rectangle in stage points (axis-aligned; the app rotates nothing).
Rectangle onStage(const DisplayObject& object, const Rectangle& local)
{
    // Two opposite corners are enough without rotation; min and abs keep the size positive when a
    // negative scale swaps them.
    const Point a = object.localToGlobal({local.x, local.y});
    const Point b = object.localToGlobal({local.right(), local.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The nearest parent of the app's own, else of the kit's that is more than
// a plain container or text renderer: what laid the box out.
std::string ownerOf(const TextField& field)
{
    std::string kit;
    // Stops below the root, which has no parent. The kit class nearest the field is remembered on
    // the way up, so a List inside the app's MainView gives "MainView > List".
    for (const DisplayObject* up = field.parent(); up != nullptr && up->parent() != nullptr; up = up->parent()) {
        const std::string full = qualifiedName(*up);
        if (full.rfind("kwibo::platform::", 0) != 0) {
            std::string own = className(*up);
            if (!kit.empty()) {
                own += " > " + kit;
            }
            return own;
        }
        const std::string name = className(*up);
        if (kit.empty() && name != "TextRenderer" && name != "DisplayObjectContainer") {
            kit = name;
        }
    }
    return kit.empty() ? "stage" : kit;
}

bool scrollsOnPurpose(const TextField& field)
{
    for (const DisplayObject* up = field.parent(); up != nullptr; up = up->parent()) {
        if (const auto* input = dynamic_cast<const TextInput*>(up)) {
            // The nearest TextInput decides. Only the editor field of a single-line input is
            // excused; its other fields, and multiline inputs, are still checked.
            return !input->isMultiline() && input->editorField() == &field;
        }
    }
    return false;
}

// The area and the screen name are passed by value, so what one branch narrows or renames does not
// reach its siblings.
void visit(DisplayObject& object, Rectangle visibleArea, const std::string& screen,
           std::vector<TextFitCheck::Clipped>& out)
{
    // A hidden or fully transparent object hides its whole subtree, so nothing below it is
    // visited.
    if (!object.visible() || object.alpha() <= 0.0f) {
        return;
    }
    std::string here = screen;
    if (dynamic_cast<const Screen*>(&object) != nullptr) {
        here = className(object);
    }
    if (auto* field = dynamic_cast<TextField*>(&object)) {
        const Rectangle box = onStage(*field, {0, 0, field->width(), field->height()});
        if (!field->text().empty() && !box.intersection(visibleArea).isEmpty() && !scrollsOnPurpose(*field)) {
            const TextField::Clip clip = field->clip();
            if (!clip.fits()) {
                out.push_back({here, ownerOf(*field), field->text(), clip});
            }
        }
        return;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        if (const auto& clipRect = container->clipRect()) {
            // The clip rectangle is in the container's own coordinates and is moved to stage
            // points first. Nested clips can only shrink the area: 0 to 100 met by 80 to 200
            // leaves 80 to 100.
            visibleArea = visibleArea.intersection(onStage(*container, *clipRect));
            if (visibleArea.isEmpty()) {
                return;
            }
        }
        for (int i = 0; i < container->numChildren(); ++i) {
            visit(*container->childAt(i), visibleArea, here, out);
        }
    }
}

} // namespace

std::vector<TextFitCheck::Clipped> TextFitCheck::find(DisplayObject& root)
{
    std::vector<Clipped> out;
    // Without a stage there is no visible edge, so the area is made large enough to leave
    // practically everything in.
    Rectangle area{-1e9f, -1e9f, 2e9f, 2e9f};
    if (const Stage* stage = root.stage()) {
        area = Rectangle{0, 0, stage->stageWidth(), stage->stageHeight()};
    }
    visit(root, area, "stage", out);
    return out;
}

std::optional<TextFitCheck::Mode> TextFitCheck::modeFromEnvironment()
{
    const char* value = std::getenv("KWIBO_FIT_CHECK");
    // Unset, empty and "fail" all mean Fail. The comparison is exact, so any other value except
    // "report", even "Report", gives no mode.
    if (value == nullptr || std::string_view(value).empty() || std::string_view(value) == "fail") {
        return Mode::Fail;
    }
    if (std::string_view(value) == "report") {
        return Mode::Report;
    }
    return std::nullopt;
}

std::string TextFitCheck::describe(const Clipped& clipped, std::string_view size)
{
    // Long texts are shown by their start and length.
    constexpr std::size_t kShown = 60;
    std::string text;
    std::size_t i = 0;
    // Counts bytes of the source text: a newline is one of the 60 although it is shown as two
    // characters.
    for (; i < clipped.text.size() && i < kShown; ++i) {
        const char c = clipped.text[i];
        text += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    // Never stop inside a UTF-8 sequence.
    while (i < clipped.text.size() && (static_cast<unsigned char>(clipped.text[i]) & 0xC0) == 0x80) {
        // If byte 60 starts a three-byte character, its other two bytes are added and i ends at
        // 62.
        text += clipped.text[i++];
    }
    if (i < clipped.text.size()) {
        text += "... (" + std::to_string(clipped.text.size()) + " bytes)";
    }
    std::string how;
    const auto add = [&how](bool on, const char* what) {
        if (on) {
            // Joins the reasons with commas, so a text both wide and cut reads "too wide, cut".
            how += how.empty() ? what : std::string(", ") + what;
        }
    };
    add(clipped.clip.wide, "too wide");
    add(clipped.clip.tall, "too tall");
    add(clipped.clip.cut, "cut");
    return clipped.screen + " (" + clipped.owner + ") at " + std::string(size) + ": \"" + text + "\" " + how;
}

std::size_t TextFitCheck::report(HeadlessHarness& harness, std::string_view where)
{
    const std::string size =
        std::to_string(harness.framework().screenWidth()) + "x" + std::to_string(harness.framework().screenHeight());
    const auto clipped = find(harness.stage());
    for (const auto& c : clipped) {
        // A string_view need not end in a null byte, so its length is passed with %.*s.
        std::fprintf(stderr, "%.*s: clipped text: %s\n", static_cast<int>(where.size()), where.data(),
                     describe(c, size).c_str());
    }
    return clipped.size();
}

} // namespace kwibo::platform
