// SPDX-License-Identifier: GPL-3.0-or-later
// The date and time boxes of the file information and the time they store.

#include "file_time.h"
#include "fileops_fixtures.h"
#include "temp_dir.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fileops::CheckStoredTime;
using fileops::DateTimeFields;
using fileops::FirstInvalidTimeField;
using fileops::SetModificationTime;
using fileops::ShownTimeFields;
using fileops::StoredTimeCheck;
using fileops::TimeChange;
using fileops::TimeField;
using fileops::TimeFieldMessage;
using fileops::TimeFieldValue;
using fileops_test::ScopedEnv;
using testsupport::TempDir;

// A fixed zone with summer time (as central Europe), spelled as a POSIX rule
// so that no zone files are needed.
constexpr const char* kZoneWithSummerTime = "CET-1CEST,M3.5.0,M10.5.0/3";

class LocalZone {
  public:
    // tzset runs after TZ is set, so mktime and the other local-time functions of the C library
    // use the new zone.
    explicit LocalZone(const char* zone) : m_env("TZ", zone) { ::tzset(); }
    ~LocalZone() { ::tzset(); }

  private:
    ScopedEnv m_env;
};

// The st_mtim timespec keeps the nanoseconds, so the tests can check that a set time has none.
// EXPECT, not ASSERT, lets the test go on with a zeroed result if stat fails.
struct timespec ModifiedTimeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

// Turns the fields into seconds the way the local clock reads them: tm_year counts from 1900 and
// tm_mon from 0, and tm_isdst = -1 lets mktime decide whether summer time applies on that date.
std::time_t Local(const DateTimeFields& fields) {
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void SetTime(const std::string& path, std::time_t seconds) {
    // The access and the modification time are both set, to whole seconds with zero nanoseconds.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// One box text and the value TimeFieldValue must return for it, or nullopt when the box refuses
// it.
struct FieldRow {
    TimeField field;
    const char* text;
    std::optional<int> value;
};

// Years from 1970 up are accepted (9999 included); month, day, hour, minute and second keep their
// calendar ranges. Leading zeros are accepted ("059" is 59), while empty text, letters, a sign, or
// a number too large for an int are refused.
const FieldRow kFieldRows[] = {
    {TimeField::Year, "1970", 1970},
    {TimeField::Year, "1969", std::nullopt},
    {TimeField::Year, "1975", 1975},
    {TimeField::Year, "2107", 2107},
    {TimeField::Year, "9999", 9999},
    {TimeField::Month, "0", std::nullopt},
    {TimeField::Month, "1", 1},
    {TimeField::Month, "12", 12},
    {TimeField::Month, "13", std::nullopt},
    {TimeField::Day, "31", 31},
    {TimeField::Day, "32", std::nullopt},
    {TimeField::Day, "0", std::nullopt},
    {TimeField::Hour, "0", 0},
    {TimeField::Hour, "23", 23},
    {TimeField::Hour, "24", std::nullopt},
    {TimeField::Minute, "59", 59},
    {TimeField::Minute, "60", std::nullopt},
    {TimeField::Second, "059", 59},
    {TimeField::Second, "60", std::nullopt},
    {TimeField::Second, "", std::nullopt},
    {TimeField::Second, "5a", std::nullopt},
    {TimeField::Second, "-1", std::nullopt},
    {TimeField::Second, "+1", std::nullopt},
    {TimeField::Year, "99999999999", std::nullopt},
};

class TimeBox : public testing::TestWithParam<FieldRow> {};

TEST_P(TimeBox, AcceptsOnlyItsRange) {
    EXPECT_EQ(TimeFieldValue(GetParam().field, GetParam().text), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Boxes, TimeBox, testing::ValuesIn(kFieldRows));

TEST(TimeBoxes, MessagesAndCheckingOrder) {
    EXPECT_STREQ(TimeFieldMessage(TimeField::Year), "年数は1970以降でお願いします。");
    EXPECT_STREQ(TimeFieldMessage(TimeField::Month), "１から１２までしか入力出来ません");
    EXPECT_STREQ(TimeFieldMessage(TimeField::Day), "１から３１までしか入力出来ません");
    EXPECT_STREQ(TimeFieldMessage(TimeField::Hour), "０から２３までしか入力出来ません");
    EXPECT_STREQ(TimeFieldMessage(TimeField::Minute), "０から５９までしか入力出来ません");
    EXPECT_STREQ(TimeFieldMessage(TimeField::Second), "０から５９までしか入力出来ません");
    // FirstInvalidTimeField checks the boxes in order from year to second and names the first one
    // that fails. In the second call, month and hour are both out of range and Month is reported;
    // in the third, the year fails first.
    EXPECT_EQ(FirstInvalidTimeField({"2020", "12", "31", "23", "59", "59"}), std::nullopt);
    EXPECT_EQ(FirstInvalidTimeField({"2020", "13", "31", "24", "59", "59"}), TimeField::Month);
    EXPECT_EQ(FirstInvalidTimeField({"1969", "13", "31", "24", "59", "59"}), TimeField::Year);
    EXPECT_EQ(FirstInvalidTimeField({"2020", "1", "1", "1", "1", ""}), TimeField::Second);
}

TEST(TimeBoxes, TextsRoundTripAndRefuseAnyInvalidBox) {
    const DateTimeFields time{2023, 5, 6, 3, 4, 8};
    // The texts are padded to two digits, so 5 becomes "05"; parsing takes the unpadded "5" as
    // well.
    const std::array<std::string, 6> texts = {"2023", "05", "06", "03", "04", "08"};
    EXPECT_EQ(fileops::TimeFieldTexts(time), texts);
    EXPECT_EQ(fileops::TimeFieldsFromTexts(texts), time);
    EXPECT_EQ(fileops::TimeFieldTexts({1980, 12, 31, 23, 59, 0})[5], "00");
    EXPECT_EQ(fileops::TimeFieldsFromTexts({"2023", "5", "6", "3", "4", "8"}), time);
    // Each box in turn gets an out-of-range value ("1969" for the year, "99" for the others) and
    // then an empty text, and either one alone must make the whole parse fail.
    for (std::size_t box = 0; box < texts.size(); ++box) {
        std::array<std::string, 6> broken = texts;
        broken[box] = box == 0 ? "1969" : "99";
        EXPECT_EQ(fileops::TimeFieldsFromTexts(broken), std::nullopt) << box;
        broken[box] = "";
        EXPECT_EQ(fileops::TimeFieldsFromTexts(broken), std::nullopt) << box;
    }
}

// A date as typed, the check it must get, and the second actually stored when the check is Ok.
struct StoredRow {
    DateTimeFields fields;
    StoredTimeCheck check;
    int storedSecond;
};

// Only dates from 1980 up to the end of 2107 can be stored, in steps of two seconds, so an odd
// second is rounded down (59 to 58, 1 to 0). Days must exist: 2024 and 2000 have a 29 February,
// while 2023 and 1900 do not. 1975 passes the year box but falls outside the stored years.
const StoredRow kStoredRows[] = {
    {{2024, 2, 29, 10, 0, 0}, StoredTimeCheck::Ok, 0},
    {{2023, 2, 29, 10, 0, 0}, StoredTimeCheck::NoSuchDate, 0},
    {{1900, 2, 29, 10, 0, 0}, StoredTimeCheck::NoSuchDate, 0},
    {{2000, 2, 29, 10, 0, 0}, StoredTimeCheck::Ok, 0},
    {{2023, 4, 31, 10, 0, 0}, StoredTimeCheck::NoSuchDate, 0},
    {{2023, 12, 31, 23, 59, 59}, StoredTimeCheck::Ok, 58},
    {{2023, 1, 1, 0, 0, 1}, StoredTimeCheck::Ok, 0},
    {{1975, 6, 1, 0, 0, 0}, StoredTimeCheck::OutsideStoredYears, 0},
    {{1979, 12, 31, 23, 59, 58}, StoredTimeCheck::OutsideStoredYears, 0},
    {{1980, 1, 1, 0, 0, 0}, StoredTimeCheck::Ok, 0},
    {{2107, 12, 31, 23, 59, 59}, StoredTimeCheck::Ok, 58},
    {{2108, 1, 1, 0, 0, 0}, StoredTimeCheck::OutsideStoredYears, 0},
};

class StoredTime : public testing::TestWithParam<StoredRow> {};

TEST_P(StoredTime, DatesThatExistInTheTwoSecondRange) {
    DateTimeFields stored;
    EXPECT_EQ(CheckStoredTime(GetParam().fields, stored), GetParam().check);
    // The stored fields are only filled in when the check succeeds, so they are compared only
    // then.
    if (GetParam().check == StoredTimeCheck::Ok) {
        DateTimeFields expected = GetParam().fields;
        expected.second = GetParam().storedSecond;
        EXPECT_EQ(stored, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Dates, StoredTime, testing::ValuesIn(kStoredRows));

TEST(ModificationTime, FiftyNineSecondsAreStoredAsFiftyEight) {
    TempDir dir;
    const auto path = dir.Write("A.NC", "x");
    const DateTimeFields typed{2023, 5, 6, 13, 4, 59};
    const auto result = SetModificationTime(path, typed);
    EXPECT_EQ(result.change, TimeChange::Set);
    const struct timespec stored = ModifiedTimeOf(path);
    // Typed 13:04:59 is written as 13:04:58 local time with zero nanoseconds, and read back the
    // same way.
    EXPECT_EQ(stored.tv_sec, Local({2023, 5, 6, 13, 4, 58}));
    EXPECT_EQ(stored.tv_nsec, 0);
    EXPECT_EQ(ShownTimeFields(stored, false), (DateTimeFields{2023, 5, 6, 13, 4, 58}));
}

TEST(ModificationTime, FilesShowEvenSecondsFoldersWholeSeconds) {
    TempDir dir;
    const auto path = dir.Write("A.NC", "x");
    SetTime(path, Local({2023, 5, 6, 13, 4, 7}));
    // A file stored at the odd second 7 shows 6, since files show the two-second step, while a
    // folder (true) shows the whole second 7.
    EXPECT_EQ(ShownTimeFields(ModifiedTimeOf(path), false).second, 6);
    EXPECT_EQ(ShownTimeFields(ModifiedTimeOf(path), true).second, 7);
    EXPECT_EQ(ShownTimeFields(ModifiedTimeOf(path), true), (DateTimeFields{2023, 5, 6, 13, 4, 7}));
}

// A read-only file still gets its modification time set, and a folder does too.
TEST(ModificationTime, AReadOnlyFileAndAFolderGetTheirTime) {
    TempDir dir;
    const auto file = dir.Write("SUB/A.NC", "x");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(SetModificationTime(file, {2020, 1, 2, 3, 4, 6}).change, TimeChange::Set);
    EXPECT_EQ(ModifiedTimeOf(file).tv_sec, Local({2020, 1, 2, 3, 4, 6}));
    EXPECT_EQ(SetModificationTime(dir.File("SUB"), {2021, 1, 2, 3, 4, 8}).change, TimeChange::Set);
    EXPECT_EQ(ModifiedTimeOf(dir.File("SUB")).tv_sec, Local({2021, 1, 2, 3, 4, 8}));
}

TEST(ModificationTime, ATimeThatCannotBeSetIsReportedAndChangesNothing) {
    TempDir dir;
    const auto path = dir.Write("A.NC", "x");
    SetTime(path, 1600000000);
    // An impossible date and a year outside the stored range are refused before the file is
    // touched, so its time stays at 1600000000.
    EXPECT_EQ(SetModificationTime(path, {2023, 2, 30, 0, 0, 0}).change, TimeChange::NoSuchDate);
    EXPECT_EQ(SetModificationTime(path, {1975, 1, 1, 0, 0, 0}).change,
              TimeChange::OutsideStoredYears);
    EXPECT_EQ(ModifiedTimeOf(path).tv_sec, 1600000000);
    const auto missing = SetModificationTime(dir.File("none"), {2023, 1, 1, 0, 0, 0});
    // A missing file is a failure, and the errno is kept in the result.
    EXPECT_EQ(missing.change, TimeChange::Failed);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(ModificationTime, NoPermissionIsReported) {
    TempDir dir;
    const auto path = dir.Write("A.NC", "x");
    if (::geteuid() == 0) {
        // Root may set any time; an immutable file refuses even root.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        // The comma expression ORs the immutable bit into the flags just read and writes them
        // back; if either ioctl fails, the file system cannot make the file immutable and the test
        // skips.
        const bool locked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                            (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (!locked) {
            ::close(fd);
            GTEST_SKIP() << "no immutable files here";
        }
        // The result is kept and the flag is cleared before any check, so the file can be deleted
        // with the folder even if a check fails.
        const auto result = SetModificationTime(path, {2023, 1, 1, 0, 0, 0});
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        ::close(fd);
        EXPECT_EQ(result.change, TimeChange::Failed);
        EXPECT_EQ(result.error, EPERM);
    } else {
        // A file of another user: only its owner may set its time.
        const auto result = SetModificationTime("/", {2023, 1, 1, 0, 0, 0});
        EXPECT_EQ(result.change, TimeChange::Failed);
        EXPECT_EQ(result.error, EPERM);
    }
}

TEST(ModificationTime, UsesTheOffsetInForceOnThatDate) {
    // The zone is CET, one hour ahead of UTC, with summer time two hours ahead. The LocalZone
    // object keeps it in force for the whole test.
    const LocalZone zone(kZoneWithSummerTime);
    TempDir dir;
    const auto path = dir.Write("A.NC", "x");
    ASSERT_EQ(SetModificationTime(path, {2021, 7, 1, 12, 0, 0}).change, TimeChange::Set);
    EXPECT_EQ(ModifiedTimeOf(path).tv_sec, 1625133600); // 10:00 UTC, summer time
    ASSERT_EQ(SetModificationTime(path, {2021, 1, 15, 12, 0, 0}).change, TimeChange::Set);
    EXPECT_EQ(ModifiedTimeOf(path).tv_sec, 1610708400); // 11:00 UTC, winter time
    // 02:30 on the morning the clocks go forward does not exist.
    EXPECT_EQ(SetModificationTime(path, {2021, 3, 28, 2, 30, 0}).change, TimeChange::NoSuchDate);
    EXPECT_EQ(ModifiedTimeOf(path).tv_sec, 1610708400);
}

} // namespace
