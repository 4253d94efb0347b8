/*
 * Runs tweens frame by frame and gives callers handles to steer them. TweenSystem::AfterUpdate
 * steps the outermost nodes; Step advances the clock, and Goto turns the new time into a start, a
 * change of value and an end, with their callbacks. A sequence applies a time by moving a playhead
 * over its timeline and calling Goto on the parts it passes, so lone and nested tweens share one
 * path. Handles pause, play and kill through Root(), since the outermost node's flags decide what
 * runs. A callback may kill the tween in mid-step, hence the repeated Dead() checks.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/tween/tween_node.h"

namespace engine {

namespace detail {

// ---- TweenNode ----

int TweenNode::Loops() const {
    // An empty cycle counts once, whatever the setting: repeating it would add no time, and an
    // endless one would have no end to reach.
    if (CycleLength() <= kTimeEpsilon) return 1;
    if (settings.loops < 0 && parent) return 1;
    return settings.loops;
}

double TweenNode::Span() const {
    const int loops = Loops();
    // With delay 1, cycle 0.5 and 3 loops a plain tween spans 1 + 3 * 0.5 = 2.5. A sequence has no
    // lead; its delay is already part of each cycle.
    return loops < 0 ? std::numeric_limits<double>::infinity() : Lead() + loops * CycleLength();
}

TweenNode& TweenNode::Root() {
    TweenNode* node = this;
    while (node->parent) node = node->parent;
    return *node;
}

const TweenNode& TweenNode::Root() const {
    const TweenNode* node = this;
    while (node->parent) node = node->parent;
    return *node;
}

void TweenNode::Step(double dt) {
    if (TargetGone()) {
        killed = true;
        return;
    }
    elapsed += dt;
    // Capping at Span() makes a frame that overshoots land exactly on the end, so the final value
    // is exact.
    Goto(Endless() ? elapsed : std::min(elapsed, Span()), false);
}

void TweenNode::Goto(double time, bool silent) {
    if (TargetGone()) {
        // A part whose target is gone takes the whole outermost sequence with it, not just itself.
        Root().killed = true;
        return;
    }
    position = time;
    if (!started) {
        // Still waiting out the delay: start values are not read yet, so earlier changes to the
        // value are picked up when it does start.
        if (time + kTimeEpsilon < Lead()) return;
        started = true;
        if (!Begin()) {
            Root().killed = true;
            return;
        }
        if (!silent && settings.onStart) {
            settings.onStart();
            if (Dead()) return;
        }
    }
    Apply(time, silent);
    if (Dead()) return;
    if (!silent && settings.onUpdate) {
        settings.onUpdate();
        if (Dead()) return;
    }
    // Worked out after the callbacks above, with the same tolerance as the start, so a time a
    // rounding error short of the end still completes.
    const bool end = !Endless() && time + kTimeEpsilon >= Span();
    // atEnd makes arrival count once. Moving away from the end clears it, so a part replayed by a
    // looping sequence completes again.
    if (end && !atEnd) {
        atEnd = true;
        // Set before onComplete, so the handle is already inactive inside that callback and a Kill
        // there does nothing. Parts are not marked, as their sequence may play them again.
        if (!parent) finished = true;
        if (!silent && settings.onComplete) settings.onComplete();
    } else if (!end) {
        atEnd = false;
    }
}

// The completing_ flag stops a callback fired by this jump from starting a second completion.
void TweenNode::Complete() {
    if (completing_ || killed || finished) return;
    completing_ = true;
    if (Endless()) {  // the cycle under way becomes the last one
        // With delay 1, cycle 2 and position 6, (6 - 1) / 2 = 2.5 gives 2 full cycles plus the
        // current one: loops becomes 3 and the end is 1 + 3 * 2 = 7. Making loops positive is what
        // gives Span() a finite value below.
        const double cycles = std::floor(std::max(0.0, position - Lead()) / CycleLength() + kTimeEpsilon) + 1;
        settings.loops = static_cast<int>(std::min(cycles, double{std::numeric_limits<int>::max()}));
    }
    Goto(Span(), false);
    completing_ = false;
}

float TweenNode::Progress(double time) const {
    const double cycle = CycleLength();
    // No length to divide by, so an instant tween goes straight to its end value.
    if (cycle <= kTimeEpsilon) return 1;
    const double local = std::max(0.0, time - Lead());
    auto index = static_cast<int64_t>(std::floor(local / cycle));
    // At the exact end the division yields one cycle too many. With cycle 2 and 3 loops, local
    // time 6 gives index 3; held at 2, it reads as the end of the last cycle rather than the start
    // of a fourth.
    if (const int loops = Loops(); loops > 0 && index >= loops) index = loops - 1;
    double within = std::clamp(local - static_cast<double>(index) * cycle, 0.0, cycle);
    // On an odd cycle of length 2, 0.5 in becomes 1.5, so progress before easing is 0.75 and
    // falling.
    if (settings.loopType == LoopType::Yoyo && index % 2 != 0) within = cycle - within;
    return Evaluate(settings.ease, static_cast<float>(within / cycle));
}

// ---- SequenceNode ----

SequenceNode::~SequenceNode() {
    // Handles to the parts may outlive the sequence; they end with it.
    for (Item& item : items_)
        if (item.tween) {
            // The parent link is a raw pointer, so it must be cleared before this node is freed,
            // or Root() on a kept handle would follow it.
            item.tween->parent = nullptr;
            item.tween->killed = true;
        }
}

bool SequenceNode::CanAdopt(const TweenNode& child) const {
    if (started) {
        LogWarning("Tween: a sequence cannot be changed once it has started");
        return false;
    }
    if (child.started || child.parent || child.killed || child.finished) {
        LogWarning("Tween: only a new tween can be put into a sequence");
        return false;
    }
    // Walking up the parents also rejects an enclosing sequence, which would close a loop that
    // Root() could not leave.
    for (const TweenNode* node = this; node; node = node->parent)
        if (node == &child) {
            LogWarning("Tween: a sequence cannot contain itself");
            return false;
        }
    return true;
}

void SequenceNode::Add(double at, std::shared_ptr<TweenNode> tween, std::function<void()> callback) {
    // The parent must be set before the span is read: it makes an endless tween count as one
    // cycle, and without it length_ would become infinite.
    if (tween) tween->parent = this;
    Item item{at, std::move(tween), std::move(callback)};
    length_ = std::max(length_, at + item.Span());
    lastAt_ = at;
    // upper_bound places an item after those with the same time, so equal times run in the order
    // they were added. Move relies on this sorting to stop early.
    const auto place = std::upper_bound(items_.begin(), items_.end(), at,
                                        [](double time, const Item& other) { return time < other.at; });
    items_.insert(place, std::move(item));
}

void SequenceNode::Apply(double time, bool silent) {
    const double cycle = CycleLength();
    if (cycle <= kTimeEpsilon) {  // only callbacks and instant tweens: they all happen at once
        Move(0, silent);
        return;
    }
    auto target = static_cast<int64_t>(std::floor(time / cycle));
    if (const int loops = Loops(); loops > 0 && target >= loops) target = loops - 1;
    target = std::max<int64_t>(target, 0);
    const double within = std::clamp(time - static_cast<double>(target) * cycle, 0.0, cycle);

    // Finish each cycle passed on the way, so that every callback and tween end in it happens.
    while (cycle_ < target) {
        // A forward cycle is finished at its far end, a reversed one at 0. A yoyo's next cycle
        // continues from there, while a restarting one must be rewound first.
        Move(Reversed(cycle_) ? 0 : cycle, silent);
        if (Dead()) return;
        ++cycle_;
        if (settings.loopType == LoopType::Restart) {
            RewindItems();
            inner_ = 0;
            fresh_ = true;
        }
    }
    while (cycle_ > target) {  // only when a yoyo around this sequence plays it backwards
        // Back to where this cycle began, which for a reversed one is the far end.
        Move(Reversed(cycle_) ? cycle : 0, silent);
        if (Dead()) return;
        --cycle_;
        if (settings.loopType == LoopType::Restart) {
            fresh_ = true;
            // The earlier cycle of a restarting sequence ended at its far end, so the parts are
            // put there silently before playing back. Marking it fresh again lets items at that
            // very end take part in the backward move.
            Move(cycle, true);
            fresh_ = true;
        }
    }
    // In a reversed cycle of length 2, 0.5 in puts the playhead at 1.5.
    Move(Reversed(target) ? cycle - within : within, silent);
}

// Moves the playhead within the cycle, bringing every item it passes or lands in up to date:
// forwards in timeline order, backwards in reverse, so that the last word on a value is the
// latest item's.
void SequenceNode::Move(double to, bool silent) {
    const double from = inner_;
    const bool fresh = fresh_;
    inner_ = to;
    fresh_ = false;
    const double delay = settings.delay;
    if (to >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& item = items_[i];
            const double start = delay + item.at, span = item.Span(), end = start + span;
            if (start > to + kTimeEpsilon) break;
            // A callback at time 0 ends at 0, so this test would skip it on the first move; fresh
            // lets it through.
            if (!fresh && end <= from + kTimeEpsilon) continue;  // done before this move
            if (item.callback) {
                if (!silent) item.callback();
            } else {
                // With start 1.5 and span 0.33, a move to 1.7 gives local time 0.2, and a move to
                // 1.9 gives the full 0.33, so the part reaches its end even when a frame jumps
                // past it.
                item.tween->Goto(end <= to + kTimeEpsilon ? span : std::max(0.0, to - start), silent);
            }
            if (Dead()) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            const Item& item = items_[i];
            const double start = delay + item.at, span = item.Span(), end = start + span;
            // Items are sorted by start, not by end, so a long one may still lie further down the
            // list: skip here, don't stop.
            if (end < to - kTimeEpsilon) continue;
            if (!fresh && start >= from - kTimeEpsilon) continue;  // not reached yet going back
            if (item.callback) {
                if (!silent) item.callback();
            } else {
                item.tween->Goto(start >= to - kTimeEpsilon ? 0 : std::min(span, to - start), silent);
            }
            if (Dead()) return;
        }
    }
}

void SequenceNode::RewindItems() {
    // Latest first, so where several parts drive one value the earliest part's start value is
    // written last and stays.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
}

void SequenceNode::Rewind() {
    // started is left set, so the next cycle neither reads new start values nor calls onStart
    // again.
    if (!started) return;
    RewindItems();
    cycle_ = 0;
    inner_ = 0;
    fresh_ = true;
    position = 0;
    atEnd = false;
}

}  // namespace detail

using detail::SequenceNode;
using detail::TweenNode;

// ---- Handles ----

bool TweenHandle::IsActive() const {
    if (!node_) return false;
    const TweenNode& root = node_->Root();
    return !root.killed && !root.finished;
}

bool TweenHandle::IsPlaying() const { return IsActive() && !node_->Root().paused; }

// The span is the tween's own, even inside a sequence, whereas Elapsed() reads the outermost
// clock.
double TweenHandle::Duration() const { return node_ ? node_->Span() : 0; }

double TweenHandle::Elapsed() const { return node_ ? node_->Root().elapsed : 0; }

void TweenHandle::Kill(bool complete) {
    if (!IsActive()) return;
    TweenNode& root = node_->Root();
    if (root.completing()) return;  // a callback of the completion under way: it ends the tween itself
    // Acts on the outermost node, so completing through a part's handle completes the whole
    // sequence.
    if (complete) root.Complete();
    root.killed = true;
}

void TweenHandle::Pause() {
    if (node_) node_->Root().paused = true;
}

void TweenHandle::Play() {
    if (node_) node_->Root().paused = false;
}

detail::TweenSettings* TweenHandle::Settings(bool timing) const {
    if (!node_) return nullptr;
    // Timing is locked because a sequence adds up its parts' spans when they are placed; ease,
    // callbacks and target stay open to change.
    if (timing && node_->Locked()) {
        LogWarning("Tween: the timing of a tween cannot change once it has started or is in a sequence");
        return nullptr;
    }
    return &node_->settings;
}

Tween& Tween::SetRelative(bool relative) {
    // Ignored without a warning once started, as the start and end values are settled by then. A
    // sequence takes no notice of it.
    if (node_ && !node_->started) node_->SetRelative(relative);
    return *this;
}

Tween& Tween::From(bool relative) {
    if (node_ && !node_->started) node_->MakeFrom(relative);
    return *this;
}

Sequence& Sequence::Place(double time, const TweenHandle& tween, bool join) {
    // The cast holds because a Sequence handle is either empty or made around a SequenceNode by
    // LaunchSequence.
    auto* sequence = static_cast<SequenceNode*>(node_.get());
    if (!sequence || !tween.node_ || !sequence->CanAdopt(*tween.node_)) return *this;
    if (tween.node_->settings.loops < 0)
        LogWarning("Tween: an endless tween plays once inside a sequence");
    sequence->Add(join ? sequence->lastAt() : time, tween.node_, nullptr);
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    return node_ ? Place(static_cast<SequenceNode&>(*node_).length(), tween, false) : *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) { return Place(0, tween, true); }

Sequence& Sequence::Insert(float time, const TweenHandle& tween) { return Place(std::max(0.f, time), tween, false); }

Sequence& Sequence::AppendInterval(float seconds) {
    // Just the length grows, so an interval at the end becomes a pause in each cycle, and a Join
    // after it still uses the time of the item before it.
    if (auto* sequence = static_cast<SequenceNode*>(node_.get()); sequence && !sequence->started)
        sequence->Extend(std::max(0.f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* sequence = static_cast<SequenceNode*>(node_.get()))
        InsertCallback(static_cast<float>(sequence->length()), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    auto* sequence = static_cast<SequenceNode*>(node_.get());
    if (!sequence || !callback) return *this;
    if (sequence->started) {
        LogWarning("Tween: a sequence cannot be changed once it has started");
        return *this;
    }
    sequence->Add(std::max(0.f, time), nullptr, std::move(callback));
    return *this;
}

// ---- TweenSystem ----

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime) {}

TweenSystem::~TweenSystem() {
    // Handles kept elsewhere must not step a tween whose world is gone.
    for (auto& node : running_) node->killed = true;
}

TweenSystem& TweenSystem::Current() { return Runtime::Current().Get<TweenSystem>(); }

Tween TweenSystem::Launch(std::shared_ptr<TweenNode> node) {
    // Set here because a node may need its system when it starts; a shake draws its random numbers
    // through it.
    node->system = this;
    running_.push_back(node);
    return Tween(TweenHandle(std::move(node)));
}

Sequence TweenSystem::LaunchSequence() {
    auto node = std::make_shared<SequenceNode>();
    node->system = this;
    running_.push_back(node);
    return Sequence(std::move(node));
}

void TweenSystem::AfterUpdate(float dt) {
    const float unscaled = runtime_.clock().unscaledDeltaTime;
    // Tweens made by callbacks during this loop wait for the next frame.
    const size_t count = running_.size();
    // Indexing up to a count taken beforehand stays valid when a callback launches a tween and the
    // vector reallocates.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenNode> node = running_[i];  // callbacks may drop the last handle
        // A tween adopted by a sequence stays listed until the sweep below. Skipping it keeps it
        // from being stepped twice.
        if (node->parent || node->killed || node->finished || node->paused) continue;
        node->Step(node->settings.unscaledTime ? unscaled : dt);
    }
    std::erase_if(running_, [](const auto& node) { return node->parent || node->killed || node->finished; });
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int count = 0;
    // Completing may run callbacks that make new tweens: walk a copy.
    const auto snapshot = running_;
    for (const auto& node : snapshot) {
        // Checked for each entry in turn, because a callback of an earlier completion may have
        // ended or adopted a later one.
        if (node->parent || node->killed || node->finished) continue;
        if (!node->settings.targeted || node->settings.target.get() != &target) continue;
        Tween(TweenHandle(node)).Kill(complete);
        ++count;
    }
    return count;
}

size_t TweenSystem::ActiveCount() const {
    // The same test as the sweep in AfterUpdate, since adopted and dead entries linger in the list
    // until it runs.
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const auto& node) {
        return !node->parent && !node->killed && !node->finished;
    }));
}

Sequence NewSequence() { return TweenSystem::Current().LaunchSequence(); }

int KillTweensOf(const Object& target, bool complete) { return TweenSystem::Current().KillTweensOf(target, complete); }

}  // namespace engine
