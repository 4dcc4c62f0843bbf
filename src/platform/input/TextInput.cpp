/*
 * Turns focus, touch, key and text events into edits on buffer_, and rebuilds the picture from
 * that buffer on each draw. Edits of the text pass through changed(), which asks for a redraw,
 * restarts the caret blink and dispatches "change" only when the buffer reports a real difference.
 * Listeners on the stage are connected on focus in and dropped on focus out, while the input's own
 * listeners stay from construction. draw() depends on its order: styles and text go into the
 * editor field first, then its size, and only then can positionOf() map characters to points for
 * the caret, scrolling and underline.
 */
#include "platform/input/TextInput.h"

#include "platform/display/EventType.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextInputEvent.h"
#include "platform/display/TouchEvent.h"
#include "platform/text/Utf8.h"
#include "platform/time/FrameClock.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace kwibo::platform {

namespace {

constexpr std::uint32_t kKeyBackspace = 8;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEnd = 35;
constexpr std::uint32_t kKeyHome = 36;
constexpr std::uint32_t kKeyLeft = 37;
constexpr std::uint32_t kKeyRight = 39;
constexpr std::uint32_t kKeyDelete = 46;

// Measured size when the owner sets none.
constexpr float kDefaultWidth = 160.0f;

// Steps through the bytes one decoded character at a time, so "é" (two bytes) counts as 1. The
// result matches the character indices that positionOf() takes.
std::size_t countCharacters(std::string_view utf8)
{
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        Utf8::decode(utf8, pos);
        ++n;
    }
    return n;
}

std::string repeat(const char* unit, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += unit;
    }
    return out;
}

// Byte offset of character `index` in `utf8` (its size when past the end).
std::size_t byteOffset(std::string_view utf8, std::size_t index)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < utf8.size(); ++i) {
        Utf8::decode(utf8, pos);
    }
    return pos;
}

} // namespace

// Key presses and touches elsewhere on the stage are not listened for here; onFocusIn() adds
// those. One handler serves typing, composition and paste, and tells composition apart by the
// event's type.
TextInput::TextInput()
{
    addEventListener(EventType::Touch, this, &TextInput::onTouch);
    addEventListener(TextInputEvent::TextInput, this, &TextInput::onText);
    addEventListener(TextInputEvent::TextEditing, this, &TextInput::onText);
    addEventListener(TextInputEvent::Paste, this, &TextInput::onText);
    addEventListener(TextInputEvent::FocusIn, this, &TextInput::onFocusIn);
    addEventListener(TextInputEvent::FocusOut, this, &TextInput::onFocusOut);
    addEventListener(EventType::RemovedFromStage, this, &TextInput::onRemovedFromStage);
}

TextInput::~TextInput()
{
    // The pending blink call captures this, so it has to be cancelled before the object goes away.
    stopBlink();
}

void TextInput::setText(std::string_view text)
{
    changed(buffer_.setText(text));
}

void TextInput::setPrompt(std::string prompt)
{
    prompt_ = std::move(prompt);
    invalidate(kInvalidateData);
}

void TextInput::setPromptFormat(const TextFormat& format)
{
    promptFormat_ = format;
    invalidate(kInvalidateStyles);
}

void TextInput::setPromptFactory(TextRendererFactory factory)
{
    promptFactory_ = std::move(factory);
}

void TextInput::setTextFormat(const TextFormat& format)
{
    textFormat_ = format;
    invalidate(kInvalidateStyles);
}

void TextInput::setDisplayAsPassword(bool masked)
{
    password_ = masked;
    invalidate(kInvalidateData);
}

void TextInput::setMaxChars(std::size_t units)
{
    changed(buffer_.setMaxUnits(units));
}

void TextInput::setMultiline(bool multiline)
{
    // The result is kept until the styles are invalidated, so a "change" listener already finds
    // the redraw requested. Wrapping and alignment depend on the multi-line flag and are applied
    // in draw() only under kInvalidateStyles.
    const bool textChanged = buffer_.setMultiline(multiline);
    invalidate(kInvalidateStyles);
    changed(textChanged);
}

void TextInput::setBackgroundSkin(std::unique_ptr<DisplayObject> skin)
{
    if (background_ != nullptr) {
        disposeChild(background_);
        background_ = nullptr;
    }
    if (skin) {
        // Index 0 keeps the skin behind the prompt and the clip, whether it is set before or after
        // initialize() adds them.
        background_ = addChildAt(std::move(skin), 0);
    }
    invalidate(kInvalidateSkin);
}

void TextInput::setCaretClock(FrameClock* clock)
{
    // The pending call belongs to the old clock, so it is cancelled before the switch. stopBlink()
    // also turns the caret off, which is why a focused input restarts the blink on the new clock.
    stopBlink();
    clock_ = clock;
    if (hasFocus()) {
        restartBlink();
    }
}

FrameClock* TextInput::caretClock() const
{
    if (clock_ != nullptr) {
        return clock_;
    }
    return stage() != nullptr ? stage()->frameClock() : nullptr;
}

bool TextInput::hasFocus() const
{
    return stage() != nullptr && stage()->focus() == this;
}

void TextInput::setFocus()
{
    if (stage() == nullptr) {
        return;
    }
    stage()->setFocus(this);
}

void TextInput::clearFocus()
{
    if (hasFocus()) {
        stage()->setFocus(nullptr);
    }
}

void TextInput::setCaretIndex(std::size_t index)
{
    buffer_.setCaret(index);
    // Shows the caret steadily for a full interval after the move and requests the redraw that
    // places it.
    restartBlink();
}

bool TextInput::isCaretVisible() const
{
    return hasFocus() && caretOn_;
}

std::string TextInput::displayedText() const
{
    const std::string& composing = buffer_.composition();
    if (password_) {
        // One bullet for each character, composition included, so character indices into the
        // masked text equal those into the real text and the caret mapping works unchanged.
        return repeat(kBullet, buffer_.characterCount() + countCharacters(composing));
    }
    if (composing.empty()) {
        return buffer_.text();
    }
    std::string shown = buffer_.text();
    // insert() needs a byte offset, which the size of the text before the caret gives; caret()
    // counts characters and would land wrongly after a multi-byte one. With "ab", the caret at 1
    // and "x" composing, the result is "axb".
    shown.insert(buffer_.textBeforeCaret().size(), composing);
    return shown;
}

bool TextInput::isPromptVisible() const
{
    return buffer_.text().empty() && buffer_.composition().empty() && !prompt_.empty();
}

// Also called with false, for caret moves and compositions, which need the redraw and a fresh
// blink but no event. The dispatch comes last, so a listener that calls setText() starts from a
// finished update.
void TextInput::changed(bool textChanged)
{
    invalidate(kInvalidateData);
    restartBlink();
    if (textChanged) {
        dispatchEvent(Event(EventType::Change));
    }
}

// --- input ------------------------------------------------------------------

void TextInput::onTouch(Event& event)
{
    auto& touchEvent = static_cast<TouchEvent&>(event);
    const Touch* touch = touchEvent.getTouch(*this, TouchPhase::Ended);
    if (touch == nullptr || stage() == nullptr) {
        return;
    }
    // A tap: lifted over the input.
    const Point local = touch->location(*this);
    if (local.x >= 0 && local.y >= 0 && local.x <= actualWidth() && local.y <= actualHeight()) {
        setFocus();
    }
}

void TextInput::onStageTouch(Event& event)
{
    auto& touchEvent = static_cast<TouchEvent&>(event);
    for (const Touch& touch : touchEvent.touches()) {
        if (touch.phase() != TouchPhase::Began) {
            continue;
        }
        const DisplayObject* target = touch.target();
        bool inside = false;
        // Walks up from the touched object, so a touch on a child of the input counts as inside. A
        // touch without a target counts as outside.
        for (const DisplayObject* p = target; p != nullptr; p = p->parent()) {
            inside = inside || p == this;
        }
        if (!inside) {
            clearFocus();
            return;
        }
    }
}

void TextInput::onKeyDown(Event& event)
{
    auto& key = static_cast<KeyboardEvent&>(event);
    bool textChanged = false;
    switch (key.keyCode()) {
    case kKeyBackspace:
        textChanged = buffer_.backspace();
        break;
    case kKeyDelete:
        textChanged = buffer_.deleteForward();
        break;
    case kKeyLeft:
        buffer_.moveLeft();
        break;
    case kKeyRight:
        buffer_.moveRight();
        break;
    case kKeyHome:
        buffer_.moveHome();
        break;
    case kKeyEnd:
        buffer_.moveEnd();
        break;
    case kKeyEnter:
        // The focus is given up before "enter" goes out, so a listener can focus another input, or
        // this one again, without the handler undoing it afterwards.
        if (!buffer_.multiline()) {
            clearFocus();
            dispatchEvent(Event(kEnter));
            return;
        }
        textChanged = buffer_.insert("\n");
        break;
    default:
        // Other keys leave the blink and the drawing alone; the characters they type arrive
        // through onText().
        return;
    }
    changed(textChanged);
}

void TextInput::onText(Event& event)
{
    auto& input = static_cast<TextInputEvent&>(event);
    if (input.type() == TextInputEvent::TextEditing) {
        // Each editing event replaces the pending text as a whole. text() stays as it was, hence
        // no "change".
        buffer_.setComposition(input.text());
        changed(false);
        return;
    }
    // Committed text ends a composition.
    buffer_.setComposition("");
    // Typed and pasted text both end up here. An insert that adds nothing, for instance at the
    // length limit, still redraws, because the composition was just cleared.
    changed(buffer_.insert(input.text()));
}

void TextInput::onFocusIn(Event&)
{
    if (Stage* s = stage()) {
        stageTouch_ = s->addEventListener(EventType::Touch, *this, [this](Event& e) { onStageTouch(e); });
        stageKeys_ = s->addEventListener(EventType::KeyDown, *this, [this](Event& e) { onKeyDown(e); });
    }
    // Focusing puts the caret at the end, so a caret index set earlier does not survive it.
    buffer_.moveEnd();
    restartBlink();
    invalidate(kInvalidateCaret);
}

void TextInput::onFocusOut(Event&)
{
    stageTouch_.disconnect();
    stageKeys_.disconnect();
    // A composition still pending is discarded, not committed. The data is invalidated below
    // because the drawn text may shrink and the prompt may come back.
    buffer_.setComposition("");
    stopBlink();
    invalidate(kInvalidateData);
}

void TextInput::onRemovedFromStage(Event&)
{
    // The stage takes the focus away itself; this only stops listening.
    stageTouch_.disconnect();
    stageKeys_.disconnect();
    stopBlink();
}

// --- caret --------------------------------------------------------------------

void TextInput::restartBlink()
{
    // Has to come first: it cancels the old call, so two never run side by side, and it clears
    // caretOn_, which the next line sets again. Without focus the flag stays true, but
    // isCaretVisible() checks the focus too.
    stopBlink();
    caretOn_ = true;
    invalidate(kInvalidateCaret);
    if (hasFocus()) {
        scheduleBlink();
    }
}

void TextInput::scheduleBlink()
{
    FrameClock* clock = caretClock();
    if (clock == nullptr) {
        return;
    }
    // Each call runs once and schedules the next, so blink_ refers to the one pending. After a
    // restart the caret is on at 0 s, off at 0.5 s and on again at 1 s. With no clock nothing is
    // scheduled and the caret stays on.
    blink_ = clock->delayCall(*this, kCaretBlinkSeconds, [this] {
        caretOn_ = !caretOn_;
        invalidate(kInvalidateCaret);
        scheduleBlink();
    });
}

void TextInput::stopBlink()
{
    // Requests no redraw itself; restartBlink() and onFocusOut() do that.
    blink_.cancel();
    caretOn_ = false;
}

// --- drawing ------------------------------------------------------------------

void TextInput::initialize()
{
    // Children added later draw on top: the prompt lies below the clip, and inside the clip the
    // caret lies above the text. The caret starts hidden until draw() decides, and the underline
    // is made only for the first composition.
    auto prompt = TextRenderer::create(promptFactory_);
    promptRenderer_ = addChild(std::move(prompt));
    promptRenderer_->setTouchable(false);
    clip_ = emplaceChild<DisplayObjectContainer>();
    clip_->setTouchable(false);
    editor_ = clip_->emplaceChild<TextField>(1.0f, 1.0f);
    caret_ = clip_->emplaceChild<Quad>(1.0f, 1.0f);
    caret_->setTouchable(false);
    caret_->setVisible(false);
}

// Measures with the font opened at device pixels, as scaled for the editor, and converts back to
// points. At size 20 and scale 2 the font is opened at 40, and a width of 90 pixels returns as 45.
// An empty string or a font that does not open gives 0.
float TextInput::measure(const std::string& utf8) const
{
    const float scale = editor_ != nullptr ? editor_->contentScaleFactor() : 1.0f;
    const auto face =
        FontRegistry::open(textFormat_.font, textFormat_.bold, static_cast<int>(std::lround(textFormat_.size * scale)));
    if (face.font == nullptr || utf8.empty()) {
        return 0.0f;
    }
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(face.font, utf8.c_str(), &w, &h);
    return static_cast<float>(w) / scale;
}

// The editor must already have its text and size, since the lines, the width and the height are
// read from it. *lineHeight receives the font's line skip in points, or 0 without a font.
Point TextInput::positionOf(std::size_t index, float* lineHeight)
{
    // Mirrors the field's layout: lines as it broke them, each placed by its
    // alignment, stacked from the vertical centre.
    const float scale = editor_ != nullptr ? editor_->contentScaleFactor() : 1.0f;
    const auto face =
        FontRegistry::open(textFormat_.font, textFormat_.bold, static_cast<int>(std::lround(textFormat_.size * scale)));
    const float skip = face.font != nullptr ? static_cast<float>(TTF_FontLineSkip(face.font)) / scale : 0.0f;
    *lineHeight = skip;
    const std::string shown = editor_->text();
    std::vector<std::string> lines = editor_->lines();
    if (lines.empty()) {
        // Empty text still gets one line, so the caret has a place to stand.
        lines.emplace_back();
    }
    const float leading = textFormat_.leading;
    const auto n = static_cast<float>(lines.size());
    // Leading counts only between lines: three lines with a skip of 24 and a leading of 2 make 76,
    // so in a field 100 high the first line starts at 12.
    const float total = n * skip + std::max(0.0f, n - 1.0f) * leading;
    const float top = (editor_->height() - total) / 2.0f;
    const auto lineX = [this](const std::string& line) {
        if (editor_->hAlign() == HAlign::Center) {
            return (editor_->width() - measure(line)) / 2.0f;
        }
        return TextField::kGutter;
    };
    // Walk the drawn text: each line is the next stretch of it, after the
    // spaces or line break that the field dropped at the break.
    const std::size_t target = byteOffset(shown, index);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Searching from pos, not from the start, lets a line that repeats earlier text find its
        // own stretch.
        const std::size_t at = line.empty() ? pos : shown.find(line, pos);
        const std::size_t start = at == std::string::npos ? pos : at;
        const std::size_t end = start + line.size();
        const bool last = i + 1 == lines.size();
        std::size_t nextStart = end;
        // Skips the spaces dropped at a wrap, but at most one line break, so a blank line keeps
        // its own entry. For "a\n\nb" the lines begin at bytes 0, 2 and 3.
        while (nextStart < shown.size() && (shown[nextStart] == ' ' || shown[nextStart] == '\n')) {
            ++nextStart;
            if (shown[nextStart - 1] == '\n') {
                break;
            }
        }
        // An index among the dropped spaces stays at the end of the line before them. With "aa
        // bb" wrapped after "aa", index 3 gives the end of the first line and index 4 the start of
        // the second.
        if (target <= end || last || target < nextStart) {
            const std::size_t inLine = std::min(target, end) - start;
            const float y = top + static_cast<float>(i) * (skip + leading);
            return {lineX(line) + measure(line.substr(0, inLine)), y};
        }
        pos = nextStart;
    }
    return {lineX(""), top};
}

TextInput::VerticalWindow TextInput::verticalWindow(float innerW, float innerH)
{
    // Laid out in a field tall enough for any text, to count the lines.
    constexpr float kTall = 100000.0f;
    // Leaves the editor at this temporary height; draw() sets the real size right after the call.
    editor_->setSize(innerW, kTall);
    const std::size_t total = std::max<std::size_t>(1, editor_->lines().size());
    float skip = 0.0f;
    // Called only for the line skip; the point is not used.
    positionOf(0, &skip);
    const float leading = textFormat_.leading;
    const float pitch = skip + leading;
    // Without a usable line height there is nothing to divide by, so the text is treated as
    // fitting.
    if (pitch <= 0.0f) {
        return {};
    }
    // n lines need n pitches less one leading, so one leading is added before dividing. With 94
    // points between the gutters, a skip of 24 and a leading of 2, 96.01 / 26 gives 3 lines. The
    // 0.01 keeps an exact fit from rounding down, and at least one line is shown.
    const auto fit = static_cast<std::size_t>(
        std::max(1.0f, std::floor((innerH - 2.0f * TextField::kGutter + leading + 0.01f) / pitch)));
    if (total <= fit) {
        return {};
    }
    VerticalWindow w;
    w.lines = fit;
    w.total = total;
    w.pitch = pitch;
    const float text = static_cast<float>(total) * skip + static_cast<float>(total - 1) * leading;
    // Exactly the lines and the gutters, so that the first line starts at
    // the gutter, on a whole pixel; a hair more keeps rounding from moving it up.
    const float scale = editor_->contentScaleFactor();
    w.fieldHeight = text + 2.0f * TextField::kGutter + 0.25f / scale;
    // Where the caret mapping places the first line.
    w.top = (w.fieldHeight - text) / 2.0f;
    w.clipHeight = static_cast<float>(fit) * skip + static_cast<float>(fit - 1) * leading;
    // Centres the band of whole lines, then rounds down to a device pixel: at scale 2, 12.25
    // points become 12.
    w.clipTop = std::floor((innerH - w.clipHeight) / 2.0f * scale) / scale;
    return w;
}

void TextInput::draw()
{
    const float pl = paddingLeft();
    const float pr = paddingRight();
    const float pt = paddingTop();
    const float pb = paddingBottom();
    const bool multiline = buffer_.multiline();

    if (isInvalid(kInvalidateStyles)) {
        editor_->setFontFamily(textFormat_.font);
        editor_->setFontSize(textFormat_.size);
        editor_->setColor(textFormat_.color);
        editor_->setBold(textFormat_.bold);
        editor_->setLeading(textFormat_.leading);
        editor_->setWordWrap(multiline);
        editor_->setHAlign(multiline ? HAlign::Center : HAlign::Left);
        editor_->setVAlign(VAlign::Center);
        // Works on a copy, so the owner's alignment in promptFormat_ returns when multi-line is
        // turned off.
        TextFormat promptFormat = promptFormat_;
        if (multiline) {
            promptFormat.align = HAlign::Center;
        }
        promptRenderer_->setTextFormat(promptFormat);
        promptRenderer_->setWordWrap(multiline);
        promptRenderer_->setEmbedFonts(true);
        caret_->setColor(textFormat_.color);
    }

    const float lineGuess = textFormat_.size * 1.25f + 2.0f * TextField::kGutter;
    // Comes before the size is read below. The fallback height is an estimate from the font size:
    // size 16 gives 20 plus the gutters and the vertical paddings.
    setActualSize(kDefaultWidth, pt + pb + lineGuess);
    const float w = actualWidth();
    const float h = actualHeight();
    // Paddings larger than the input would make this negative; the field and the clip get at least
    // one point.
    const float innerW = std::max(1.0f, w - pl - pr);
    const float innerH = std::max(1.0f, h - pt - pb);

    if (background_ != nullptr) {
        background_->setPosition(0, 0);
        background_->setWidth(w);
        background_->setHeight(h);
    }

    const std::string shown = displayedText();
    clip_->setPosition(pl, pt);
    clip_->setClipRect(Rectangle{0, 0, innerW, innerH});
    const float caretW = std::max(1.0f, textFormat_.size / 12.0f);
    // A single line gets a field as wide as its text plus room for a caret after the last
    // character, and the clip hides the excess. Several lines keep the inner width, which is where
    // they wrap.
    const float fieldW = multiline ? innerW : std::max(innerW, measure(shown) + 2.0f * TextField::kGutter + caretW);
    // Must precede verticalWindow(), which counts the lines the editor makes of this text.
    editor_->setText(shown);
    // Several lines: the field holds them all and moves in the clip, which
    // shows the whole lines that fit (see below).
    const VerticalWindow window = multiline ? verticalWindow(innerW, innerH) : VerticalWindow{};
    editor_->setSize(fieldW, window.lines > 0 ? window.fieldHeight : innerH);

    promptRenderer_->setText(prompt_);
    promptRenderer_->setVisible(isPromptVisible());
    promptRenderer_->setWidth(innerW);
    // Brings the prompt's height up to date for the centring on the next line.
    promptRenderer_->validate();
    promptRenderer_->setPosition(pl, pt + (innerH - promptRenderer_->height()) / 2.0f);

    // Caret and composition underline, at their characters in the drawn text.
    const std::size_t caretChars = countCharacters(buffer_.textBeforeCaret());
    const std::size_t composing = countCharacters(buffer_.composition());
    float lineHeight = 0.0f;
    // The caret stands after the composition. With "ab", the caret at 1 and "xy" composing, the
    // drawn text is "axyb" and the caret goes to index 3.
    const Point caretAt = positionOf(caretChars + composing, &lineHeight);
    float scrollY = 0.0f;
    if (multiline) {
        scrollX_ = 0.0f;
        if (window.lines > 0) {
            // The caret's line stays among the lines shown.
            const float pitch = window.pitch;
            const auto caretLine =
                static_cast<std::size_t>(std::max(0.0f, std::round((caretAt.y - window.top) / pitch)));
            if (caretLine < firstLine_) {
                firstLine_ = caretLine;
            } else if (caretLine >= firstLine_ + window.lines) {
                firstLine_ = caretLine + 1 - window.lines;
            }
            // Pulls the window back after the text got shorter. The total exceeds the lines shown
            // whenever a window is set, so the unsigned subtraction cannot wrap.
            firstLine_ = std::min(firstLine_, window.total - window.lines);
            // Chosen so that the first visible line lands exactly at clipTop, the upper edge of
            // the narrower clip set next.
            scrollY = window.top + static_cast<float>(firstLine_) * pitch - window.clipTop;
            clip_->setClipRect(Rectangle{0, window.clipTop, innerW, window.clipHeight});
        } else {
            firstLine_ = 0;
        }
    } else {
        // Keeps the caret's full width in view: with an inner width of 100, a caret 2 wide at 130
        // scrolls to 32. Towards the left the gutter is kept in view as well.
        if (caretAt.x + caretW > scrollX_ + innerW) {
            scrollX_ = caretAt.x + caretW - innerW;
        } else if (caretAt.x - TextField::kGutter < scrollX_) {
            scrollX_ = caretAt.x - TextField::kGutter;
        }
        // After deletions the field is narrower, and the old offset would leave empty space at the
        // right. A field of 110 in a width of 100 allows at most 10.
        scrollX_ = std::clamp(scrollX_, 0.0f, std::max(0.0f, fieldW - innerW));
    }
    editor_->setPosition(-scrollX_, -scrollY);
    caret_->setVisible(isCaretVisible());
    caret_->setSize(caretW, lineHeight);
    // The caret is the editor's sibling in the clip, not its child, so it needs the same scroll
    // offsets subtracted.
    caret_->setPosition(caretAt.x - scrollX_, caretAt.y - scrollY);

    if (composing > 0) {
        if (underline_ == nullptr) {
            underline_ = clip_->emplaceChild<Quad>(1.0f, 1.0f, textFormat_.color);
            underline_->setTouchable(false);
        }
        float ignored = 0.0f;
        const Point from = positionOf(caretChars, &ignored);
        const Point to = positionOf(caretChars + composing, &ignored);
        const float thickness = std::max(1.0f, textFormat_.size / 16.0f);
        underline_->setColor(textFormat_.color);
        // A composition broken over two lines underlines its first part.
        const float right = to.y > from.y ? editor_->width() - TextField::kGutter : to.x;
        // Never narrower than it is thick, so a composition that measures 0 still shows a mark.
        underline_->setSize(std::max(thickness, right - from.x), thickness);
        underline_->setPosition(from.x - scrollX_, from.y - scrollY + lineHeight - thickness);
        underline_->setVisible(true);
    } else if (underline_ != nullptr) {
        underline_->setVisible(false);
    }
}

void TextInput::dispose()
{
    // Goes first, while the input can still reach its stage. The steps after it also cover an
    // input that had no focus, and they end the callbacks that use this object before the base
    // class disposes of it.
    clearFocus();
    stopBlink();
    stageTouch_.disconnect();
    stageKeys_.disconnect();
    Control::dispose();
}

} // namespace kwibo::platform
