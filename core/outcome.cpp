/*
 * Builds outcomes and shows them: failed starts from a done outcome and clears ok, note only
 * appends messages, and tell shows each message in order before giving ok.
 */
#include "core/outcome.h"

#include <utility>

#include "core/messages.h"

namespace core {

Outcome Outcome::failed(Message why) {
    Outcome o;
    o.fail(std::move(why));
    return o;
}

Outcome Outcome::failed() {
    Outcome o;
    o.fail();
    return o;
}

void Outcome::note(Message m) { messages_.push_back(std::move(m)); }

void Outcome::note(const Outcome& other) {
    messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
}

void Outcome::fail(Message why) {
    ok_ = false;
    messages_.push_back(std::move(why));
}

void Outcome::fail() { ok_ = false; }

void tell(const Message& message) { POPUP_MESSAGE(message.caption, message.text); }

bool tell(const Outcome& outcome) {
    // Notes are shown even when ok is true, since done work may still carry messages.
    for (const Message& m : outcome.messages()) tell(m);
    return outcome.ok();
}

}  // namespace core
