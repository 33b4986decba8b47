/// A setting that a command may switch while the program runs. The setting keeps what start-up, the options form or a
/// configuration reload gave it; the switched value is the reading module's own, and a new value of the setting
/// replaces it. Before the configuration files are read again, the value in force becomes the setting, so that the
/// files change it only where they name it.
#pragma once

template <class T> class SwitchedSetting {
public:
    explicit SwitchedSetting(T &setting) : setting_(&setting), from_(setting), value_(setting) {}

    /// The value in force: the setting's, or the one a command chose since the setting last changed.
    const T &get()
    {
        if (*setting_ != from_)
            value_ = from_ = *setting_;
        return value_;
    }
    void set(const T &value)
    {
        get();
        value_ = value;
    }
    /// The setting takes the value in force.
    void settle() { *setting_ = from_ = get(); }
    /// Switches a flag and returns its new value.
    T flip()
    {
        set(!get());
        return value_;
    }

private:
    T *setting_;
    T from_;
    T value_;
};
