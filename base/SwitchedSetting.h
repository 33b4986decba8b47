/// A setting that a command may switch while the program runs. The setting keeps what start-up, the options form or a
/// configuration reload gave it; the switched value is the reading module's own, and a new value of the setting
/// replaces it. Before the configuration files are read again, the value in force becomes the setting, so that the
/// files change it only where they name it.
#pragma once

#include <type_traits>

/// `T` is the value's type; `Setting` the setting's, when the setting holds its text in a type of its own.
template <class T, class Setting = T> class SwitchedSetting {
public:
    explicit SwitchedSetting(Setting &setting) : setting_(&setting), from_(setting), value_(setting) {}

    /// The value in force: the setting's, or the one a command chose since the setting last changed.
    const T &get()
    {
        if (*setting_ != from_)
            value_ = from_ = T(*setting_);
        return value_;
    }
    void set(const T &value)
    {
        get();
        value_ = value;
    }
    /// The setting takes the value in force.
    void settle()
    {
        if constexpr (std::is_assignable_v<Setting &, const T &>)
            *setting_ = get();
        else
            setting_->assign(get());
        from_ = value_;
    }
    /// Switches a flag and returns its new value.
    T flip()
    {
        set(!get());
        return value_;
    }

private:
    Setting *setting_;
    T from_;
    T value_;
};

/// Each setting takes the value in force of its switch.
template <class... Switches> void settleAll(Switches &...switches) { (switches.settle(), ...); }
