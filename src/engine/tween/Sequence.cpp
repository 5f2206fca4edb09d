/*
 * Plays tweens and callbacks laid out on one timeline. Both are added through Place, which keeps
 * the items sorted by start time and grows the duration. ApplyPose splits a move into one stretch
 * per loop, EnterLoop resets the tweens between restarting loops, and Sweep moves the tweens a
 * stretch touches and fires the callbacks it passes. A callback may kill or move the sequence, so
 * these three check Interrupted before they go on.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Sequence& Sequence::Append(Tween& tween) {
    return Insert(static_cast<float>(duration), tween);
}

Sequence& Sequence::Join(Tween& tween) {
    return Insert(static_cast<float>(lastInsertTime), tween);
}

Sequence& Sequence::Insert(float atTime, Tween& tween) {
    std::shared_ptr<Tween> child = tween.weak_from_this().lock();
    if (!Editable() || !child || !CanNest(tween)) {
        return *this;
    }
    // An endless tween's FullDuration is infinite, which would make the timeline infinite too.
    if (child->loops < 0) {
        Log::Warning("An endless tween inside a sequence plays once");
        child->loops = 1;
    }
    child->parent = this;
    child->playing = false;
    lastInsertTime = std::max(0.0f, atTime);
    // The delay shifts the tween but not lastInsertTime: a tween appended at 2 with a delay of 0.5
    // starts at 2.5, and a Join after it counts from 2.
    double at = lastInsertTime + child->delay;
    Place(at, std::move(child), {});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Editable()) {
        duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!Editable()) {
        return *this;
    }
    double shift = std::max(0.0f, seconds);
    for (Item& item : items) {
        item.start += shift;
        item.end += shift;
    }
    // Shifted too, so a later Join still lines up with the same tween.
    lastInsertTime += shift;
    duration += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    return InsertCallback(static_cast<float>(duration), std::move(callback));
}

Sequence& Sequence::JoinCallback(TweenCallback callback) {
    return InsertCallback(static_cast<float>(lastInsertTime), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (Editable()) {
        Place(std::max(0.0f, atTime), nullptr, std::move(callback));
    }
    return *this;
}

bool Sequence::Editable() const {
    if (IsActive() && !IsStarted()) {
        return true;
    }
    Log::Error("A sequence can only be added to before it starts");
    return false;
}

bool Sequence::CanNest(const Tween& tween) const {
    if (!tween.IsActive() || tween.parent != nullptr) {
        Log::Error("A tween can join one sequence only, and only while it is active");
        return false;
    }
    // Walks up through the sequences that hold this one, so a circle over several levels is found
    // as well.
    for (const Tween* outer = this; outer != nullptr; outer = outer->parent) {
        if (outer == &tween) {
            Log::Error("A sequence cannot hold itself");
            return false;
        }
    }
    return true;
}

void Sequence::Place(double at, std::shared_ptr<Tween> tween, TweenCallback callback) {
    // The length is taken now: loops set on the tween afterwards do not move this end.
    Item item{at, at + (tween ? tween->FullDuration() : 0.0), std::move(tween), std::move(callback)};
    duration = std::max(duration, item.end);
    auto after = std::upper_bound(items.begin(), items.end(), at,
                                  [](double time, const Item& other) { return time < other.start; });
    items.insert(after, std::move(item));
}

void Sequence::ApplyPose(double from, double to, Move move) {
    std::uint32_t thisMove = CurrentMove();
    LoopPoint first = At(from);
    LoopPoint last = At(to);
    bool forward = to >= from;
    std::int64_t step = forward ? 1 : -1;
    // On a 1 s timeline that restarts, a move from 0.8 to 2.3 sweeps 0.8 to 1, 0 to 1 and 0 to
    // 0.3, with EnterLoop before the last two.
    for (std::int64_t loop = first.loop;; loop += step) {
        LoopPoint begin{loop, loop == first.loop ? first.time : (forward ? 0.0 : duration)};
        LoopPoint end{loop, loop == last.loop ? last.time : (forward ? duration : 0.0)};
        if (loop != first.loop) {
            EnterLoop(forward);
        }
        bool reversed = GetLoopType() == LoopType::Yoyo && loop % 2 == 1;
        Sweep(VisibleTime(begin), VisibleTime(end), forward != reversed, move);
        if (Interrupted(thisMove)) {
            return;
        }
        if (loop == last.loop) {
            break;
        }
    }
    // Playing back to 0 fires the callbacks there itself, so here only a jump makes them due
    // again.
    if (move != Move::Playback && to <= 0.0) {
        startPending = true;
    }
}

void Sequence::EnterLoop(bool forward) {
    if (GetLoopType() == LoopType::Yoyo) {
        return;
    }
    std::uint32_t thisMove = CurrentMove();
    if (forward) {
        // Last to first, so where several tweens move the same value, the earliest one's start
        // value stands. Tweens not started yet are left out, because a move would run their
        // Startup.
        for (auto item = items.rbegin(); item != items.rend() && !Interrupted(thisMove); ++item) {
            if (item->tween && item->tween->IsActive() && item->tween->IsStarted()) {
                item->tween->MoveTo(0.0, Move::Jump);
            }
        }
        startPending = true;
        return;
    }
    // First to last, so the latest tween's end value stands.
    for (auto item = items.begin(); item != items.end() && !Interrupted(thisMove); ++item) {
        if (item->tween && item->tween->IsActive()) {
            item->tween->MoveTo(item->tween->FullDuration(), Move::Jump);
        }
    }
}

void Sequence::Sweep(double from, double to, bool forward, Move move) {
    std::uint32_t thisMove = CurrentMove();
    auto visit = [&](Item& item) {
        if (!item.tween) {
            // The range leaves out `from`, so two sweeps that meet at a callback's time fire it
            // once: 0.5 to 1 fires a callback at 1, and 1 to 1.5 does not.
            bool passed = forward ? (item.start > from || (startPending && item.start == from)) && item.start <= to
                                  : item.start < from && item.start >= to;
            if (passed && move != Move::Jump) {
                Fire(item.callback);
            }
            return;
        }
        Tween& child = *item.tween;
        // Going back never starts a tween: one not started yet is already at its start.
        bool touched =
            forward ? item.start <= to && item.end >= from : child.IsStarted() && item.start <= from && item.end >= to;
        // A sweep beyond the tween's end asks for its full length, so a tween shorter than one
        // frame still finishes.
        double target = std::clamp(to - item.start, 0.0, child.FullDuration());
        // A tween moved only by jumps so far is not settled for playback: it still needs the move
        // that fires its onStart.
        bool settled = child.IsStarted() && child.position == target && (child.playedOnce || move != Move::Playback);
        if (touched && child.IsActive() && !settled) {
            child.MoveTo(target, move);
        }
    };
    if (forward) {
        for (size_t i = 0; i < items.size() && !Interrupted(thisMove); ++i) {
            visit(items[i]);
        }
        // After an interruption the flag stays as the newer move left it.
        if (!Interrupted(thisMove)) {
            startPending = false;
        }
    } else {
        for (size_t i = items.size(); i > 0 && !Interrupted(thisMove); --i) {
            visit(items[i - 1]);
        }
    }
}

void Sequence::OnTerminated(bool notify) {
    for (Item& item : items) {
        if (item.tween) {
            item.tween->Terminate(notify);
        }
    }
}

} // namespace engine
