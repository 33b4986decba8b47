// Fakes of the interfaces that the library asks of the program: the messages, questions, cookie calls and interrupt
// checks are recorded, and answered as the test says. Installed for the life of the object, over the program's own
// (which every unit test program installs first); the text sink stays the program's.
#pragma once

#include "library/host/Host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordingHost {
public:
    /// What was shown, in order: "alert: ...", "info: ...", "status: ..." and "progress: ...".
    std::vector<std::string> said;
    /// The questions and prompts, in order.
    std::vector<std::string> asked;
    /// The answer to every yes-or-no question.
    ZBAnswer answer = ZBAnswer::No;
    /// The user name and password given when asked for both; none cancels.
    std::optional<std::pair<std::string, std::string>> credentials;
    /// The Set-Cookie values handed over, and the Cookie header that every request gets.
    std::vector<std::string> cookiesSet;
    std::optional<std::string> cookieHeader;
    /// How many of the next interrupt checks say the user interrupted; every check is counted in `polls`.
    int interrupts = 0;
    int polls = 0;

    RecordingHost()
        : previous_(ZBInstallHost({.messages = &messages_,
                                   .questions = &questions_,
                                   .cookies = &cookies_,
                                   .interrupts = &interruptCheck_,
                                   .text = host().text}))
    {
    }
    ~RecordingHost() { ZBInstallHost(previous_); }
    RecordingHost(const RecordingHost &) = delete;
    RecordingHost &operator=(const RecordingHost &) = delete;

    /// Whether an alert holds `part`.
    bool alerted(std::string_view part) const
    {
        for (const std::string &line : said)
            if (line.starts_with("alert: ") && line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    struct Messages final : ZBMessages {
        explicit Messages(RecordingHost &h) : h(h) {}
        void alert(std::string_view m) const override { h.said.push_back("alert: " + std::string(m)); }
        void info(std::string_view m) const override { h.said.push_back("info: " + std::string(m)); }
        void status(std::string_view m, ZBStatusKind) const override { h.said.push_back("status: " + std::string(m)); }
        void progress(std::string_view m, ZBStatusKind) const override
        {
            h.said.push_back("progress: " + std::string(m));
        }
        RecordingHost &h;
    };
    struct Questions final : ZBQuestions {
        explicit Questions(RecordingHost &h) : h(h) {}
        ZBAnswer confirm(std::string_view question, ZBDefaultAnswer) const override
        {
            h.asked.emplace_back(question);
            return h.answer;
        }
        std::string promptString(std::string_view prompt, std::optional<std::string_view> given) const override
        {
            h.asked.emplace_back(prompt);
            return std::string(given.value_or(""));
        }
        std::string promptPassword(const char *prompt, std::optional<std::string_view> given) const override
        {
            h.asked.emplace_back(prompt ? prompt : "");
            return std::string(given.value_or(""));
        }
        void promptUserPassword(std::string_view prompt, HeapString &user, HeapString &password, bool) const override
        {
            h.asked.emplace_back(prompt);
            if (!h.credentials)
                return;
            HTSACopy(user, h.credentials->first);
            HTSACopy(password, h.credentials->second);
        }
        RecordingHost &h;
    };
    struct Cookies final : ZBCookieAccess {
        explicit Cookies(RecordingHost &h) : h(h) {}
        void set(std::string_view setCookie, std::string_view setCookie2, std::string_view) const override
        {
            h.cookiesSet.push_back(std::string(setCookie) + std::string(setCookie2));
        }
        std::optional<std::string> requestHeader(std::string_view, std::string_view, int, bool) const override
        {
            return h.cookieHeader;
        }
        RecordingHost &h;
    };
    struct Interrupts final : ZBInterruptCheck {
        explicit Interrupts(RecordingHost &h) : h(h) {}
        bool interrupted() const override
        {
            ++h.polls;
            return h.interrupts > 0 && h.interrupts-- > 0;
        }
        RecordingHost &h;
    };

    Messages messages_{*this};
    Questions questions_{*this};
    Cookies cookies_{*this};
    Interrupts interruptCheck_{*this};
    ZBHost previous_;
};
