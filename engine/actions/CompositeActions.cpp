/*
 * Runs trees of actions by handing each part a time in seconds. step() and update() both lead to
 * advanceTo(), which starts idle parts, drives running ones and ends those whose time has come; a
 * nested composite gets advanceTo() in turn, so it works in seconds as well. Parts go from Idle to
 * Running to Done, and a new start() or round sets them back. A call into a part may stop or
 * restart its owner, so an advance notes run_ at entry and returns once it differs. RepeatForever
 * has no total and keeps its own clock and counter.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

using detail::ActionPart;
using State = ActionPart::State;

namespace {

ActionPart makePart(FiniteAction* a) {
    ActionPart p;
    p.action = a;
    p.composite = dynamic_cast<CompositeAction*>(a);
    // Composite lengths are taken as doubles, since their duration() went through a float. A
    // negative plain duration counts as 0.
    p.length = p.composite ? p.composite->totalDuration() : std::max(0.0f, a->duration());
    return p;
}

void startPart(ActionPart& p, Node* target) {
    // Running before start(), so that a start() that stops the owner gets this part stopped as
    // well.
    p.state = State::Running;
    p.action->start(target);
}

// `local` is seconds into the part; an overshooting ease may pass values outside its length.
void drivePart(ActionPart& p, double local) {
    // A part that begins within the slack of a frame edge starts at 0, not a hair before.
    if (local < 0 && local > -kTimeEpsilon) local = 0;
    if (p.composite) p.composite->advanceTo(local, false);
    else if (p.length <= 0) p.action->update(1.0f);
    else p.action->update(static_cast<float>(local / p.length));
}

void endPart(ActionPart& p) {
    // A composite needs `end` here: time alone does not finish its last part, even at its full
    // length.
    if (p.composite) p.composite->advanceTo(p.length, true);
    else p.action->update(1.0f);
}

// Marked done first: a stop() that re-enters the owner must not stop the part twice.
void stopPart(ActionPart& p) {
    if (p.state != State::Running) return;
    p.state = State::Done;
    p.action->stop();
}

bool collectParts(const char* what, const std::vector<FiniteAction*>& parts) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i]) {
            log("%s: part %zu of %zu is null", what, i + 1, parts.size());
            return false;
        }
    return true;
}

double sumOf(const std::vector<FiniteAction*>& parts) {
    double s = 0;
    for (FiniteAction* a : parts) s += makePart(a).length;
    return s;
}

double longestOf(const std::vector<FiniteAction*>& parts) {
    double s = 0;
    for (FiniteAction* a : parts) s = std::max(s, makePart(a).length);
    return s;
}

} // namespace

// --- CompositeAction ---

CompositeAction::CompositeAction(double total) : IntervalAction(static_cast<float>(total)), total_(total) {}

void CompositeAction::start(Node* target) {
    for (ActionPart* p : parts()) stopPart(*p);   // restarted while still running
    IntervalAction::start(target);
    for (ActionPart* p : parts()) p->state = State::Idle;
    // Makes an advance still on the stack return instead of going on with the reset parts.
    ++run_;
}

void CompositeAction::step(float dt) {
    elapsed_ += dt;
    // The same test answers the caller's isDone(), so the step that finishes the parts is also the
    // one after which the action counts as done.
    bool end = isDone();
    advanceTo(end ? total_ : elapsed_, end);
}

bool CompositeAction::isDone() const { return elapsed_ + kTimeEpsilon >= total_; }

void CompositeAction::update(float progress) {
    // Only exactly 1 ends: with a total of 2 s, an eased 1.05 becomes 2.1 s and drives the last
    // part past its end.
    bool end = progress == 1.0f;
    advanceTo(end ? total_ : progress * total_, end);
}

void CompositeAction::stop() {
    ++run_;
    for (ActionPart* p : parts()) stopPart(*p);
    IntervalAction::stop();
}

// --- Sequence ---

Sequence::Sequence(const std::vector<FiniteAction*>& parts) : CompositeAction(sumOf(parts)) {
    double begin = 0;
    for (FiniteAction* a : parts) {
        parts_.push_back(makePart(a));
        // Lengths 1, 0 and 2 give begins 0, 1 and 1.
        parts_.back().begin = begin;
        begin += parts_.back().length;
    }
}

Sequence* Sequence::create(std::initializer_list<FiniteAction*> parts) {
    return create(std::vector<FiniteAction*>(parts));
}

Sequence* Sequence::create(const std::vector<FiniteAction*>& parts) {
    if (!collectParts("Sequence", parts)) return nullptr;
    return makeAutoreleased<Sequence>(parts);
}

std::vector<ActionPart*> Sequence::parts() {
    std::vector<ActionPart*> out;
    for (ActionPart& p : parts_) out.push_back(&p);
    return out;
}

void Sequence::start(Node* target) {
    CompositeAction::start(target);
    current_ = 0;
}

void Sequence::advanceTo(double time, bool end) {
    if (!target_) return;
    const unsigned run = run_;
    // With lengths 1, 0 and 2 and a time of 1.5, the first part ends, the instant one starts and
    // ends, and the third starts and is driven at 0.5, all in one call. current_ goes back only in
    // start(), so an ease that turns time back drives the current part below 0 instead of
    // reopening an earlier one.
    while (current_ < parts_.size()) {
        ActionPart& p = parts_[current_];
        if (p.state == State::Idle) {
            startPart(p, target_);
            if (run != run_) return;
        }
        double partEnd = p.begin + p.length;
        // The part that reaches the end only ends with the whole: an overshooting ease
        // may carry the time past the end and back.
        bool reachesEnd = partEnd + kTimeEpsilon >= total_;
        if (p.length > 0 && !end && (reachesEnd || time + kTimeEpsilon < partEnd)) {
            drivePart(p, time - p.begin);
            return;
        }
        endPart(p);
        if (run != run_) return;
        stopPart(p);
        if (run != run_) return;
        ++current_;
    }
}

// --- Spawn ---

Spawn::Spawn(const std::vector<FiniteAction*>& parts) : CompositeAction(longestOf(parts)) {
    for (FiniteAction* a : parts) parts_.push_back(makePart(a));
}

Spawn* Spawn::create(std::initializer_list<FiniteAction*> parts) { return create(std::vector<FiniteAction*>(parts)); }

Spawn* Spawn::create(const std::vector<FiniteAction*>& parts) {
    if (!collectParts("Spawn", parts)) return nullptr;
    return makeAutoreleased<Spawn>(parts);
}

std::vector<ActionPart*> Spawn::parts() {
    std::vector<ActionPart*> out;
    for (ActionPart& p : parts_) out.push_back(&p);
    return out;
}

void Spawn::start(Node* target) { CompositeAction::start(target); }

void Spawn::advanceTo(double time, bool end) {
    if (!target_) return;
    const unsigned run = run_;
    // Every part counts from the same start: with lengths 1 and 3 and a time of 1.2, the first
    // ends and the second is driven at 1.2.
    for (ActionPart& p : parts_) {
        if (p.state == State::Done) continue;
        if (p.state == State::Idle) {
            startPart(p, target_);
            if (run != run_) return;
        }
        bool reachesEnd = p.length + kTimeEpsilon >= total_;
        if (p.length > 0 && !end && (reachesEnd || time + kTimeEpsilon < p.length)) {
            drivePart(p, time);
            // Unlike in Sequence, more parts may follow a drive, so the counter is checked after
            // it too.
            if (run != run_) return;
            continue;
        }
        endPart(p);
        if (run != run_) return;
        stopPart(p);
        if (run != run_) return;
    }
}

// --- Repeat ---

Repeat::Repeat(FiniteAction* action, unsigned times)
    : CompositeAction(makePart(action).length * times), part_(makePart(action)), times_(times) {}

Repeat* Repeat::create(FiniteAction* action, unsigned times) {
    if (!action) {
        log("Repeat: the action is null");
        return nullptr;
    }
    return makeAutoreleased<Repeat>(action, times);
}

std::vector<ActionPart*> Repeat::parts() { return {&part_}; }

void Repeat::start(Node* target) {
    CompositeAction::start(target);
    round_ = 0;
}

void Repeat::advanceTo(double time, bool end) {
    if (!target_ || times_ == 0) return;
    const unsigned run = run_;
    const double d = part_.length;
    // Three rounds of 1 s at a time of 2.25: rounds 0 and 1 end here and round 2 is driven at
    // 0.25. An instant action goes through all its rounds in one call.
    for (;;) {
        if (part_.state == State::Done) return;
        if (part_.state == State::Idle) {
            startPart(part_, target_);
            if (run != run_) return;
        }
        bool lastRound = round_ + 1 >= times_;
        double roundEnd = (round_ + 1) * d;
        if (d > 0 && !end && (lastRound || time + kTimeEpsilon < roundEnd)) {
            drivePart(part_, time - round_ * d);
            return;
        }
        endPart(part_);
        if (run != run_) return;
        stopPart(part_);
        // After the last round the part stays Done, which makes later calls return at the top of
        // the loop.
        if (run != run_ || lastRound) return;
        ++round_;
        part_.state = State::Idle;
    }
}

// --- RepeatForever ---

RepeatForever::RepeatForever(FiniteAction* action) : part_(makePart(action)) {}

RepeatForever* RepeatForever::create(FiniteAction* action) {
    if (!action) {
        log("RepeatForever: the action is null");
        return nullptr;
    }
    return makeAutoreleased<RepeatForever>(action);
}

void RepeatForever::start(Node* target) {
    stopPart(part_);
    Action::start(target);
    part_.state = State::Idle;
    time_ = 0;
    ++run_;
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const unsigned run = run_;
    const double d = part_.length;
    time_ += dt;
    for (;;) {
        if (part_.state != State::Running) {
            startPart(part_, target_);
            if (run != run_) return;
        }
        if (d > 0 && time_ + kTimeEpsilon < d) {
            drivePart(part_, time_);
            return;
        }
        endPart(part_);
        if (run != run_) return;
        stopPart(part_);
        if (run != run_) return;
        part_.state = State::Idle;
        // Without this return an instant action would loop here forever.
        if (d <= 0) {
            time_ = 0;
            return;
        }
        // Subtracts rather than resets: with a round of 0.5 s, a step of 0.6 from 0 leaves 0.1 for
        // the next round. A round ended within the slack leaves a tiny negative time, which
        // drivePart() raises to 0.
        time_ -= d;
    }
}

void RepeatForever::stop() {
    ++run_;
    stopPart(part_);
    Action::stop();
}

} // namespace eng
