#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "support/journal.h"

namespace mqt::testing {

// Records every box and answers from a script. Without a journal every box
// takes the next of `message_answers` (OK when none is left) and every input
// box the next of `input_answers` (Cancel when none is left). With a journal
// each box is noted there ("message <text> | <caption>", "question ...");
// only questions take an answer, and a question without one or any input box
// is told to `unexpected`.
class FakePrompter : public Prompter {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
  };
  struct Input {
    std::string caption;
    std::string prompt;
    std::string initial;
  };

  FakePrompter() = default;
  explicit FakePrompter(Journal& journal) : journal_(&journal) {}

  std::deque<std::optional<std::string>> input_answers;
  std::deque<MsgResult> message_answers;
  std::vector<Message> messages;
  std::vector<Input> inputs;
  // Runs for every message box, on the thread that shows it.
  std::function<void()> on_message;
  std::function<void(const std::string& what)> unexpected;

  // The texts of the message boxes, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages) texts.push_back(m.text);
    return texts;
  }

  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
    messages.push_back({text, caption, buttons, icon});
    if (on_message) on_message();
    if (journal_ == nullptr) return NextAnswer(MsgResult::Ok);
    const bool question = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo;
    Note(journal_, (question ? "question " : "message ") + text +
                       (caption.empty() ? "" : " | " + caption) +
                       (buttons == MsgButtons::YesNoDefaultNo ? " | default No" : ""));
    if (!question) return MsgResult::Ok;
    if (message_answers.empty()) {
      Unexpected("unexpected question: " + text);
      return MsgResult::No;
    }
    return NextAnswer(MsgResult::No);
  }
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override {
    inputs.push_back({caption, prompt, initial});
    if (journal_ != nullptr) {
      Unexpected("no input box expected");
      return std::nullopt;
    }
    if (input_answers.empty()) return std::nullopt;
    std::optional<std::string> answer = input_answers.front();
    input_answers.pop_front();
    return answer;
  }

 private:
  MsgResult NextAnswer(MsgResult none_left) {
    if (message_answers.empty()) return none_left;
    const MsgResult answer = message_answers.front();
    message_answers.pop_front();
    return answer;
  }
  void Unexpected(const std::string& what) {
    if (unexpected) unexpected(what);
  }

  Journal* journal_ = nullptr;
};

}  // namespace mqt::testing
