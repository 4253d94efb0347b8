/*
 * Delivers typed notifications to a list of handlers and ties each handler's lifetime to a
 * move-only Subscription. The Event owns a shared State; subscriptions hold it weakly, so either
 * side may go first. While a raise is running, additions wait in a pending list and removals only
 * mark slots dead. Settle applies both once the outermost raise ends. Nothing here locks.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Move-only link between an event and one handler; unsubscribes when reset or destroyed.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            // Drops the handler held so far before taking over the other link.
            Reset();
            owner_ = std::move(o.owner_);
            remove_ = std::exchange(o.remove_, nullptr);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        // Locking keeps the state alive during removal; if the event is gone there is nothing to
        // remove. A second Reset does nothing.
        if (auto owner = owner_.lock(); owner && remove_) remove_(owner.get(), id_);
        owner_.reset();
        remove_ = nullptr;
        id_ = 0;
    }
    // Tells whether the event's state still exists, not whether the handler is still listed: it
    // stays true after Event::Clear.
    bool Active() const { return !owner_.expired(); }

private:
    template <class... Args>
    friend class Event;
    Subscription(std::weak_ptr<void> owner, void (*remove)(void*, uint64_t), uint64_t id)
        : owner_(std::move(owner)), remove_(remove), id_(id) {}

    // Held as void with a plain function pointer, so one Subscription type serves events of every
    // signature.
    std::weak_ptr<void> owner_;
    void (*remove_)(void*, uint64_t) = nullptr;
    uint64_t id_ = 0;
};

// A typed event. Handlers added while it is being raised are called from the next raise on;
// handlers removed while it is being raised are not called again.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Discarding the result would unsubscribe the handler at once.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const uint64_t id = state_->nextId++;
        // Growing slots during a raise could reallocate it and move the handler that is being run.
        auto& list = state_->raising > 0 ? state_->pending : state_->slots;
        list.push_back({id, std::move(handler), true});
        return Subscription(state_, &State::Remove, id);
    }

    void Raise(Args... args) const {
        std::shared_ptr<State> keep = state_;  // a handler may destroy the event's owner
        State& s = *keep;
        ++s.raising;
        // The slots vector neither grows nor shrinks while raising is above 0, so indexes stay
        // valid through nested raises too.
        const size_t count = s.slots.size();
        for (size_t i = 0; i < count; ++i)
            if (s.slots[i].alive) s.slots[i].handler(args...);
        if (--s.raising == 0) s.Settle();
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const {
        for (const auto& list : {&state_->slots, &state_->pending})
            for (const auto& slot : *list)
                if (slot.alive) return true;
        return false;
    }

    void Clear() {
        // If a raise is running, its remaining handlers are skipped, and the slots are erased when
        // it ends.
        for (auto& slot : state_->slots) slot.alive = false;
        state_->pending.clear();
        if (state_->raising == 0) state_->Settle();
    }

private:
    struct Slot {
        uint64_t id;
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<Slot> slots;
        std::vector<Slot> pending;
        int raising = 0;
        // Ids are not reused; 0 is left for an empty Subscription.
        uint64_t nextId = 1;

        static void Remove(void* self, uint64_t id) {
            auto* s = static_cast<State*>(self);
            for (auto* list : {&s->slots, &s->pending})
                for (auto& slot : *list)
                    if (slot.id == id) slot.alive = false;
            if (s->raising == 0) s->Settle();
        }
        void Settle() {
            // Live pending handlers go after the survivors, which preserves subscription order.
            std::erase_if(slots, [](const Slot& slot) { return !slot.alive; });
            for (auto& slot : pending)
                if (slot.alive) slots.push_back(std::move(slot));
            pending.clear();
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
