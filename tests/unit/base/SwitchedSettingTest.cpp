#include "base/SwitchedSetting.h"

#include <gmock/gmock.h>

TEST(SwitchedSetting, SwitchLeavesTheSettingAndANewSettingWins)
{
    bool setting = false;
    SwitchedSetting<bool> value(setting);
    EXPECT_FALSE(value.get());

    setting = true; // start-up, after the variable was made
    EXPECT_TRUE(value.get());
    EXPECT_FALSE(value.flip());
    EXPECT_TRUE(setting) << "the switch is the module's own";
    EXPECT_FALSE(value.get()) << "and it lasts";

    setting = false; // the configuration read again
    EXPECT_FALSE(value.get());
    setting = true;
    EXPECT_TRUE(value.get()) << "a new value of the setting replaces the switched one";

    value.set(false);
    value.set(true);
    EXPECT_TRUE(value.get());
}

// Before the configuration is read again, the switched value becomes the setting: the files change it only where
// they name the key, even to the value it had before the switch.
TEST(SwitchedSetting, ASettledSwitchIsChangedOnlyByANewValue)
{
    bool setting = false;
    SwitchedSetting<bool> value(setting);
    EXPECT_TRUE(value.flip());
    value.settle();
    EXPECT_TRUE(setting);
    EXPECT_TRUE(value.get()) << "the files did not name it";
    setting = false; // the files name it, with the value it had before the switch
    EXPECT_FALSE(value.get());
}
