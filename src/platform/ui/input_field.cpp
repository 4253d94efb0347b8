/*
 * Handles one-line text editing and a pop-up list of options. In a field, typed and assigned text
 * passes through Accept, and edits by key end in Changed, which redraws and then raises the event;
 * Show derives the visible text, placeholder and caret from text_, caret_ and focused_. The caret
 * is counted in code points, so it is turned into a byte offset before the string is cut. A
 * dropdown builds its list and a blocker anew at each opening, and Hide takes both away.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/image.h"

namespace engine::ui {

namespace {

// Reads the length from the lead byte: 0xC3 >> 5 is 6, so two bytes. A byte that can't lead counts
// as one, so scans always move forward.
size_t SequenceLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }

// Byte offset of a code point index.
size_t ByteOf(const std::string& s, size_t index) {
    size_t at = 0;
    for (size_t i = 0; i < index && at < s.size(); ++i) at += SequenceLength(static_cast<unsigned char>(s[at]));
    // A cut-off last sequence can step past the end, so the offset is held to the size. For "aé",
    // index 2 gives 1 + 2 = 3 bytes.
    return std::min(at, s.size());
}

}  // namespace

// ---- InputField ----

void InputField::SetText(std::string text) {
    SetTextWithoutNotify(std::move(text));
    // Raised even if the text is the same as before, while Insert stays silent when nothing
    // changes.
    onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Accept(text);
    // Shorter text must not leave the caret past its end. A focused field otherwise keeps its
    // place; an unfocused one goes to the end.
    caret_ = std::min(caret_, CountCodePoints(text_));
    if (!focused_) caret_ = CountCodePoints(text_);
    Show();
}

void InputField::SetCaretPosition(size_t position) { caret_ = std::min(position, CountCodePoints(text_)); }

// What of a typed text this field takes: the characters its content type allows, up to the
// limit.
std::string InputField::Accept(std::string_view typed) const {
    std::string out;
    size_t count = 0;
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    bool hasPoint = false;
    for (size_t i = 0; i < typed.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(typed[i]));
        const std::string_view ch = typed.substr(i, n);
        i += n;
        // Line breaks are dropped for every content type, which keeps the field to one line.
        if (ch == "\n" || ch == "\r") continue;
        if (contentType != ContentType::Standard) {
            const char c = ch[0];
            const bool digit = c >= '0' && c <= '9';
            // A minus passes only while nothing has been accepted yet, and a decimal takes one
            // point or comma: "-1,5.2" becomes "-1,52".
            const bool sign = c == '-' && out.empty();
            const bool point = contentType == ContentType::DecimalNumber && (c == '.' || c == ',') && !hasPoint;
            if (!(digit || sign || point)) continue;
            if (point) hasPoint = true;
        }
        // Only accepted characters count toward the limit; rejected ones use up none of it.
        if (count >= limit) break;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Insert(std::string_view utf8) {
    if (utf8.empty()) return;
    const size_t at = ByteOf(text_, caret_);
    // The whole result is filtered, not just the new part, because the number rules depend on the
    // neighbours: in "12" a minus is kept at caret 0 and dropped at caret 2.
    const std::string candidate = text_.substr(0, at) + std::string(utf8) + text_.substr(at);
    const std::string accepted = Accept(candidate);
    // Input that was wholly refused raises no event and leaves the blink alone.
    if (accepted == text_) return;
    const size_t added = CountCodePoints(accepted) - CountCodePoints(text_);
    text_ = accepted;
    caret_ = std::min(caret_ + added, CountCodePoints(text_));
    Changed();
}

void InputField::EraseBefore() {
    if (caret_ == 0) return;
    // The two offsets enclose one whole character: in "aé" with the caret at 2 they are 1 and 3,
    // so both bytes go.
    const size_t from = ByteOf(text_, caret_ - 1), to = ByteOf(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
    Changed();
}

void InputField::EraseAfter() {
    if (caret_ >= CountCodePoints(text_)) return;
    const size_t from = ByteOf(text_, caret_), to = ByteOf(text_, caret_ + 1);
    text_.erase(from, to - from);
    Changed();
}

void InputField::Changed() {
    // Restarting the phase makes the caret visible right after an edit, since Show lights it in
    // the first half of a blink.
    blink_ = 0;
    Show();
    onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (auto* system = CanvasSystem::Find(*this)) system->Select(this);
    // A tap on a field already in focus stops here and leaves the caret where it is.
    if (focused_) return;
    focused_ = true;
    caret_ = CountCodePoints(text_);
    blink_ = 0;
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes: if Select leads back here through OnDeselect, the
    // nested call returns at once and onEndEdit is raised only once.
    focused_ = false;
    // Drops the selection only while it is still this field, so one that has moved to another
    // control is kept.
    if (auto* system = CanvasSystem::Find(*this); system && system->selected() == this) system->Select(nullptr);
    Show();
    onEndEdit.Raise(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update(float dt) {
    Selectable::Update(dt);
    if (!focused_) return;
    const Input* input = runtime().TryGet<Input>();
    if (!input) return;
    // Tested first and followed by a return, so no key below acts on a field that has just lost
    // focus.
    if (input->GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    // Runs before the erasing keys, so a Backspace in the same frame can remove what was just
    // typed.
    Insert(input->text());
    if (input->GetKeyDown(Key::Backspace)) EraseBefore();
    if (input->GetKeyDown(Key::Delete)) EraseAfter();
    if (input->GetKeyDown(Key::Left) && caret_ > 0) --caret_, blink_ = 0;
    if (input->GetKeyDown(Key::Right)) SetCaretPosition(caret_ + 1), blink_ = 0;
    // Unscaled time keeps the caret blinking at the same rate whatever the game's time scale.
    blink_ += static_cast<float>(runtime().clock().unscaledDeltaTime);
    Show();
}

std::optional<Rect> InputField::CaretRect() {
    Text* t = textComponent.get();
    if (!focused_ || !t) return std::nullopt;
    return t->CaretRect(caret_);
}

// Puts the text, the placeholder and the caret on screen.
void InputField::Show() {
    Text* t = textComponent.get();
    if (t) {
        t->SetRichText(false);  // what the player types is shown as typed
        t->SetText(text_);
    }
    if (Text* p = placeholder.get()) p->SetEnabled(text_.empty());
    if (!t) return;
    Element* caret = caretElement_.get();
    // Made on first focus and then reused. It takes no pointers, so it doesn't catch taps meant
    // for the field.
    if (!caret && focused_) {
        caret = &t->element().AddChild("Caret");
        caret->AddComponent<Image>().raycastTarget = false;
        caretElement_ = Ref<Element>(caret);
    }
    if (!caret) return;
    const auto where = CaretRect();
    // At a rate of 0.85 a blink lasts about 1.18 seconds and the caret shows for the first half; a
    // rate of zero or less keeps it lit.
    const bool on = where && (caretBlinkRate <= 0 || std::fmod(blink_ * caretBlinkRate, 1.f) < 0.5f);
    caret->SetActive(where.has_value());
    if (!where) return;
    caret->GetComponent<Image>()->color = on ? caretColor : caretColor.WithAlpha(0);
    // The caret is placed in the text's own rectangle: anchored at its bottom-left corner.
    RectTransform& r = caret->rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0};
    auto* system = CanvasSystem::Find(*this);
    const auto textPlace = system ? system->PlacementOf(t->element()) : std::nullopt;
    // CaretRect is in the text's frame, while the anchor is its bottom-left corner, so that corner
    // is subtracted.
    const Vec2 origin = textPlace ? textPlace->rect.min() : Vec2{};
    r.anchoredPosition = Vec2{where->x, where->y} - origin;
    r.sizeDelta = {3, where->height};
}

// ---- Dropdown ----

void Dropdown::SetValue(int v) {
    const int before = value_;
    SetValueWithoutNotify(v);
    // Compares after clamping: with three options and the last one chosen, setting 7 gives 2 again
    // and raises nothing.
    if (value_ != before) onValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // An empty list is handled apart because clamp needs an upper bound no lower than 0.
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : std::string{});
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    isOpen() ? Hide() : Show();
}

void Dropdown::Show() {
    if (isOpen() || options.empty()) return;
    auto& system = CanvasSystem::Of(runtime());
    // The list goes on the outermost canvas, in canvas units, above everything on it.
    Element* root = nullptr;
    // Doesn't stop at the first canvas found, so the last match on the way up is the outermost.
    for (Element* e = &element(); e; e = e->parent())
        if (e->GetComponent<Canvas>()) root = e;
    const auto placement = system.PlacementOf(element());
    if (!root || !placement) return;
    const Rect box = Bounds(placement->toCanvas, placement->rect);
    const Canvas& rootCanvas = *root->GetComponent<Canvas>();
    constexpr int kAbove = 30000;

    // Covers the canvas just beneath the list, unseen, so a tap outside the list closes it.
    Element& blocker = root->AddChild("Blocker");
    blocker.rect().Stretch();
    blocker.AddComponent<Canvas>().SetSorting(rootCanvas.sortingLayerName, kAbove - 1);
    blocker.AddComponent<Image>().color = Color::Clear();
    blocker.AddComponent<Button>().AddListener([this] { Hide(); });
    blocker_ = Ref<Element>(&blocker);

    Element& list = root->AddChild("Dropdown List");
    const float height = itemHeight * static_cast<float>(options.size());
    // Opens upward only when there is no room below and enough above. With a canvas 1000 high, a
    // box at y 300 and 60 high, and a list of 400, below would end at -100 and above at 760, so it
    // goes above.
    const bool below = box.y - height >= 0 || box.y + box.height + height > system.canvasHeight();
    RectTransform& r = list.rect();
    r.anchorMin = r.anchorMax = {0, 0};
    // The pivot is on the edge that touches the box, so the list grows away from it.
    r.pivot = {0, below ? 1.f : 0.f};
    r.anchoredPosition = {box.x, below ? box.y : box.y + box.height};
    r.sizeDelta = {box.width, height};
    list.AddComponent<Canvas>().SetSorting(rootCanvas.sortingLayerName, kAbove);
    list.AddComponent<Image>().color = listColor;
    for (size_t i = 0; i < options.size(); ++i) {
        Element& item = list.AddChild("Item " + std::to_string(i));
        RectTransform& ir = item.rect();
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1};
        ir.sizeDelta = {0, itemHeight};
        // Offsets run down from the list's top: with a height of 80, item 2 sits at -160.
        ir.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        item.AddComponent<Image>().color = static_cast<int>(i) == value_ ? chosenColor : listColor;
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().AddListener([this, index] {
            SetValue(index);
            Hide();
        });
        Element& label = item.AddChild("Label");
        label.rect().Stretch();
        label.rect().sizeDelta = {-40, 0};
        auto& text = label.AddComponent<Text>(options[i].text, itemFontSize);
        text.color = itemTextColor;
        text.alignment = TextAnchor::MiddleLeft;
        // Leaves pointers to the item behind it, which holds the button.
        text.raycastTarget = false;
    }
    // isOpen reads this reference, so from here a second Show returns early.
    list_ = Ref<Element>(&list);
}

void Dropdown::Hide() {
    for (Ref<Element>* r : {&list_, &blocker_}) {
        if (Element* e = r->get()) {
            e->SetActive(false);  // gone for pointers now, destroyed at the end of the frame
            e->Destroy();
        }
        // Reset at once, so isOpen is false before the elements are destroyed. An empty reference
        // is fine, so Hide may be called when closed.
        r->reset();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine::ui
