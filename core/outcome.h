#pragma once
// What reading or writing a file gives back to the command that asked for
// it: whether the work was done, and what the user is to be told of it, as
// the messages the program shows, in the order they arose.
//
// The readers and writers of files/, of the settings and text files in
// core/ and of the report pages in reports/ show nothing themselves: they
// return an Outcome, and the command that started the work (a menu
// command, a dialog's follow-up, start-up, a batch fit) shows its messages
// once, each in a box (tell), where it stands in its own sequence of
// effects. The one exception is the fit report page that every plot
// rewrites, whose failure the plot shows in the status bar.
#include <string>
#include <vector>

namespace core {

// A message box's caption and text.
struct Message {
    std::string caption;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

class [[nodiscard]] Outcome {
public:
    // Done, nothing to say.
    Outcome() = default;
    // Not done, and why; without a message where the user is not told (a
    // file that cannot be opened ends some readings without a word).
    static Outcome failed(Message why);
    static Outcome failed();

    bool ok() const { return ok_; }
    const std::vector<Message>& messages() const { return messages_; }

    // Something the user is told while the work goes on (data cut at the
    // store's limit, a part of a file not found).
    void note(Message m);
    // The messages of another piece of the work, after these ones; whether
    // this work was done stays as it is.
    void note(const Outcome& other);
    // The work ends undone, with its message or without one.
    void fail(Message why);
    void fail();

private:
    bool ok_ = true;
    std::vector<Message> messages_;
};

// Shows the message in a box (POPUP_MESSAGE).
void tell(const Message& message);
// Shows each message of the outcome in a box, in order; returns ok().
bool tell(const Outcome& outcome);

}  // namespace core
