// Dates read as local times, in named time zones (POSIX TZ names: left out of the Windows run,
// whose C library reads TZ in another form).
#include "runtime/DateValue.hpp"
#include "runtime/SerializedValueReader.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace runtime;

namespace {

// Sets TZ for the life of the scope.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

} // namespace

TEST(SerializedValueReader, DatesAroundTheEpochInEveryTimeZone) {
    struct Case {
        const char* zone;
        const char* text;
        double ms;
    } cases[] = {
        {"UTC", "v1969-12-31 23:59:59", -1000}, // mktime's -1, a valid time
        {"UTC", "v1969-12-31 23:59:58", -2000},
        {"UTC", "v1970-01-01 00:00:00", 0},
        {"UTC", "v1970-01-01", 0},
        {"Asia/Tokyo", "v1970-01-01 08:59:59", -1000},
        {"Asia/Tokyo", "v1970-01-01 09:00:00", 0},
        {"Asia/Tokyo", "v1969-12-31 23:59:59", -32401000},
        {"America/New_York", "v1969-12-31 18:59:59", -1000},
        {"America/New_York", "v1969-12-31", -68400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        TimeZone zone(c.zone);
        auto date = readSerializedValue(c.text).as<DateValue>();
        ASSERT_TRUE(date);
        EXPECT_EQ(date->time, c.ms);
    }
}
