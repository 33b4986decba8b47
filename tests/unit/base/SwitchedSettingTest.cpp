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
