/*
 * Flattens the display tree into a list in drawing order, where a later entry is painted over an
 * earlier one. Labels come from comparing each text line in that list with the opaque entries
 * after it. The fault reports are filters over those labels, and the sweep repeats the comparison
 * at successive scroll positions, matching texts between positions by their place in the content.
 * Labels hold plain pointers into the tree, so they must be used while those objects live.
 */
#include "support/OcclusionProbe.h"

#include "harness/HeadlessHarness.h"
#include "platform/display/DisplayFramework.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Matrix.h"
#include "platform/display/NineSliceImage.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TiledImage.h"
#include "platform/scrolling/Scroller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace kwibo::testing {

using platform::DisplayObject;
using platform::Rectangle;

namespace {

// Less than this of overlap, in points along either axis, is a touching
// edge, not a cover.
constexpr float kSlack = 1.0f;

// One text line or one other leaf object. Covering is judged on `rect`, so parts that are clipped
// away neither hide nor get hidden, while `whole` serves for reporting and for deciding `inView`,
// which is set for texts alone.
struct Drawn {
    const DisplayObject* object = nullptr;
    Rectangle rect;  // on the stage, clipped
    Rectangle whole; // on the stage, unclipped (texts: the drawn text)
    bool inView = false;
    bool opaque = false;
    bool text = false;
    bool inOverlay = false;
    std::string line;
};

Rectangle toStage(const DisplayObject& object, const Rectangle& local, const platform::Stage& stage)
{
    return object.transformationMatrixTo(&stage).transform(local);
}

// Both axes must overlap by more than the slack: an object starting at x 99.5 does not cover a
// text ending at 100, however far they share the vertical range.
bool overlaps(const Rectangle& a, const Rectangle& b)
{
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// Here the slack forgives: a text reaching 0.8 points past an edge still counts as inside, one
// reaching 1.5 points does not.
bool inside(const Rectangle& inner, const Rectangle& outer)
{
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.bottom() <= outer.bottom() + kSlack;
}

// Decided by type alone, derived classes included. The pixels are not looked at, so an image with
// transparent areas counts with its full bounds.
bool isOpaqueKind(const DisplayObject& object)
{
    return dynamic_cast<const platform::Quad*>(&object) != nullptr ||
           dynamic_cast<const platform::Image*>(&object) != nullptr ||
           dynamic_cast<const platform::TiledImage*>(&object) != nullptr ||
           dynamic_cast<const platform::NineSliceImage*>(&object) != nullptr;
}

// Good for one walk, since walk() moves the list out. It keeps a reference to the filter, which
// must outlive it.
class Walker {
public:
    Walker(platform::Stage& stage, const OcclusionProbe::Filter& isOverlay) : stage_(stage), isOverlay_(isOverlay) {}

    std::vector<Drawn> walk()
    {
        visit(stage_, 1.0f, Rectangle{0, 0, stage_.stageWidth(), stage_.stageHeight()}, false);
        return std::move(drawn_);
    }

private:
    // Alpha, clip and the overlay flag are passed by value, so what a container changes reaches
    // its descendants but not its siblings. Once an object is an overlay, its whole subtree is.
    void visit(DisplayObject& object, float alpha, Rectangle clip, bool inOverlay)
    {
        // Leaving here drops the whole subtree, so hidden objects neither give labels nor cover
        // any.
        if (!object.visible() || object.alpha() <= 0.0f) {
            return;
        }
        alpha *= object.alpha();
        inOverlay = inOverlay || (isOverlay_ && isOverlay_(object));
        if (auto* field = dynamic_cast<platform::TextField*>(&object)) {
            if (field->text().find_first_not_of(" \t\r\n") == std::string::npos) {
                return;
            }
            // Line by line: a long text is read as it scrolls by.
            const Rectangle bounds = field->textBounds();
            const std::vector<std::string> lines = field->lines();
            // At least one, so the division below holds when lines() is empty; the entry then
            // carries the field's full text. The height is shared out evenly: bounds 60 high with
            // three lines give 20 each, the second starting 20 below the top.
            const std::size_t n = std::max<std::size_t>(1, lines.size());
            const float lineHeight = bounds.height / static_cast<float>(n);
            for (std::size_t i = 0; i < n; ++i) {
                Drawn d;
                d.object = field;
                d.text = true;
                d.line = lines.size() > 1 ? lines[i] : field->text();
                d.whole = toStage(
                    *field,
                    Rectangle{bounds.x, bounds.y + lineHeight * static_cast<float>(i), bounds.width, lineHeight},
                    stage_);
                d.rect = d.whole.intersection(clip);
                d.inView = inside(d.whole, clip);
                d.inOverlay = inOverlay;
                drawn_.push_back(d);
            }
            return;
        }
        if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&object)) {
            if (container->clipRect()) {
                // Nested clips only ever shrink the visible area. The container's clip is in its
                // own coordinates and has to be brought to the stage first.
                clip = clip.intersection(toStage(*container, *container->clipRect(), stage_));
            }
            for (int i = 0; i < container->numChildren(); ++i) {
                visit(*container->childAt(i), alpha, clip, inOverlay);
            }
            return;
        }
        Drawn d;
        d.object = &object;
        d.whole = object.getBounds(&stage_);
        d.rect = d.whole.intersection(clip);
        // `alpha` is the product down the tree: a quad at 0.8 in a parent at 0.6 comes to 0.48,
        // below the limit, and does not cover.
        d.opaque = isOpaqueKind(object) && alpha >= OcclusionProbe::kOpaqueAlpha && !d.rect.isEmpty();
        d.inOverlay = inOverlay;
        drawn_.push_back(d);
    }

    platform::Stage& stage_;
    const OcclusionProbe::Filter& isOverlay_;
    std::vector<Drawn> drawn_;
};

// The root counts as under itself, so a text field can be passed as the root.
bool under(const DisplayObject& object, const DisplayObject& root)
{
    for (const DisplayObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

} // namespace

OcclusionProbe::OcclusionProbe(platform::Stage& stage, Filter isOverlay)
    : _stage(stage), _isOverlay(std::move(isOverlay))
{}

std::vector<OcclusionProbe::Label> OcclusionProbe::labels(const DisplayObject& root) const
{
    // The whole stage is walked, not just `root`, because a cover may sit in a quite different
    // branch.
    const std::vector<Drawn> drawn = Walker(_stage, _isOverlay).walk();
    std::vector<Label> out;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        if (!d.text || d.inOverlay || !under(*d.object, root)) {
            continue;
        }
        Label label;
        label.field = static_cast<const platform::TextField*>(d.object);
        label.text = d.line;
        label.rect = d.whole;
        label.shows = !d.rect.isEmpty();
        label.inView = d.inView;
        // Starting after the text itself leaves out backgrounds drawn before it.
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& above = drawn[j];
            if (above.opaque && !above.inOverlay && overlaps(d.rect, above.rect)) {
                label.coveredBy.push_back(above.object);
            }
        }
        out.push_back(std::move(label));
    }
    return out;
}

std::string OcclusionProbe::describe(const Label& label)
{
    auto round = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    std::string where = " at (" + round(label.rect.x) + ", " + round(label.rect.y) + ", " + round(label.rect.width) +
                        " x " + round(label.rect.height) + ")";
    std::string text = "\"" + label.text + "\"" + where;
    if (!label.coveredBy.empty()) {
        // Just the first cover in drawing order is described. Its bounds are read now, not when
        // the label was made, so after a sweep they show where it stands at that moment.
        const Rectangle b = label.coveredBy.front()->getBounds(label.coveredBy.front()->stage());
        text += " under an object at (" + round(b.x) + ", " + round(b.y) + ", " + round(b.width) + " x " +
                round(b.height) + ")";
    }
    if (!label.inView) {
        text += " cut by an edge";
    }
    return text;
}

std::vector<std::string> OcclusionProbe::faults(const DisplayObject& root) const
{
    std::vector<std::string> out;
    for (const Label& label : labels(root)) {
        // A text clipped away entirely is no fault, as scrolling may bring it in.
        if (label.shows && !label.readable()) {
            out.push_back(describe(label));
        }
    }
    return out;
}

std::vector<std::string> OcclusionProbe::sweepFaults(platform::HeadlessHarness& harness, platform::Scroller& scroller,
                                                     const DisplayObject& root) const
{
    harness.step();
    const Rectangle area =
        scroller.getBounds(&_stage).intersection(Rectangle{0, 0, _stage.stageWidth(), _stage.stageHeight()});
    const float x = area.x + area.width / 2.0f;
    const float y = area.y + area.height / 2.0f;
    // The floor keeps the wheel turning when the visible area is very low or empty. An area eight
    // times kWheelPointsPerStep high gives 4 steps.
    const float steps = std::max(0.25f, area.height / 2.0f / platform::DisplayFramework::kWheelPointsPerStep);
    // A text is the same one wherever the content moves it: its place in
    // the content, read back through the scroll position.
    std::map<std::string, std::optional<Label>> seen; // readable somewhere: nullopt
    std::vector<Label> unreadAtEnd;
    for (int i = 0; i < kMaxSweepSteps; ++i) {
        const float at = scroller.verticalScrollPosition();
        // Cleared in each round, so after the loop it holds the last position looked at.
        unreadAtEnd.clear();
        for (const Label& label : labels(root)) {
            if (!label.shows) {
                continue;
            }
            const bool scrolled = under(*label.field, scroller);
            // A text at y 300 with the scroll at 100 has key 400, and still has it at y 150 with
            // the scroll at 250. Texts outside the scroller stay put, so nothing is added for
            // them.
            const std::string key = label.text + "@" + std::to_string(std::lround(label.rect.x)) + "," +
                                    std::to_string(std::lround(label.rect.y + (scrolled ? at : 0.0f)));
            if (label.readable()) {
                // One readable sighting settles a text for good: it replaces an earlier unread
                // label, and the contains() check below keeps later ones from replacing it.
                seen[key] = std::nullopt;
                continue;
            }
            if (!seen.contains(key)) {
                seen[key] = label;
            }
            // Texts merely cut by an edge are left out here; they count only if no position shows
            // them whole.
            if (!label.coveredBy.empty()) {
                unreadAtEnd.push_back(label);
            }
        }
        harness.wheel(x, y, 0.0f, -steps);
        harness.advance(kSweepSettleSeconds, 0.1);
        // Less than half a point of movement means the end was reached, and the labels just
        // gathered belong to it. Content that cannot scroll is thus checked once.
        if (std::abs(scroller.verticalScrollPosition() - at) < 0.5f) {
            break;
        }
    }
    std::vector<std::string> out;
    out.reserve(unreadAtEnd.size() + seen.size());
    for (const Label& label : unreadAtEnd) {
        out.push_back("at the end: " + describe(label));
    }
    // These come in key order, that is by text, not by place. A text covered at the end and
    // readable nowhere is reported in both lists.
    for (const auto& [key, unread] : seen) {
        if (unread) {
            out.push_back("nowhere: " + describe(*unread));
        }
    }
    return out;
}

} // namespace kwibo::testing
