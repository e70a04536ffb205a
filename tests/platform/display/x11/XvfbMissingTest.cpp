#include "platform/rtl/Exceptions.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testsupport::XvfbServer;

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : name_(name)
    {
        if (const char* old = getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without Xvfb a developer's run skips the tests under it; a CI run fails them.
TEST(XvfbMissing, SkipsOnADevelopersMachineAndFailsUnderCi)
{
    ScopedEnv path("PATH", "/nonexistent-directory");
    {
        ScopedEnv ci("CI", nullptr);
        EXPECT_FALSE(XvfbServer::Available());
        EXPECT_EQ(XvfbServer::Start({ 64, 64 }), nullptr);
    }
    for (const char* value : { "false", "" }) {
        ScopedEnv ci("CI", value);
        EXPECT_FALSE(XvfbServer::Available()) << value;
    }
    ScopedEnv ci("CI", "true");
    EXPECT_THROW(XvfbServer::Available(), rtl::Exception);
    EXPECT_THROW(XvfbServer::Start({ 64, 64 }), rtl::Exception);
}

} // namespace
