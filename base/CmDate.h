#pragma once
// A calendar date as an archivable object: one Julian day number, with conversions to and from
// day, month and year of the Gregorian calendar, names, today's date and localized text.

#include "base/CmObject.h"

namespace Quillmark {

class CmTime;
class String;

class IDate : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4EB6B471, 0x20754DB3, 0xB0734209, 0xEC3F24C1)

	// Results: 0 done, 1 not done.
	virtual int32 getDay(int32* day) = 0;
	virtual int32 getMonth(int32* month) = 0;
	virtual int32 getYear(int32* year) = 0;

protected:
	~IDate() = default;
};

class IDateModifier : public IDate
{
public:
	SW_INTERFACE_IID(0x7B671324, 0x77274BAC, 0xB4784F83, 0xADA71F13)

	virtual int32 setToday() = 0;
	// At most 127 units and a terminator: the buffer holds 128 units.
	virtual int32 toString(int32 style, char16* buffer) = 0;
	virtual int32 setDay(int32 day) = 0;
	virtual int32 setMonth(int32 month) = 0;
	virtual int32 setYear(int32 year) = 0;

protected:
	~IDateModifier() = default;
};

class CmDate : public CmObject
{
public:
	SW_OBJECT_CLASS(CmDate, CmObject)
	SW_CLASS_RECORD

	// Day 2451545 is 1 January 2000; 0 means no valid date.
	static constexpr int32 kJanuary2000 = 2451545;
	// 1 January 1901, the first day that times count from.
	static constexpr int32 kEpochDay = 2415386;

	CmDate() = default;
	explicit CmDate(int32 dayNumber) : dayNumber(dayNumber) {}
	CmDate(uint32 day, uint32 month, uint32 year) : dayNumber(toJulian(day, month, year)) {}
	CmDate(uint32 day, const char16* monthName, uint32 year) : dayNumber(toJulian(day, monthFromName(monthName), year)) {}
	// With year 0: days counted from 1 January 1901. Otherwise the day of the year, and years
	// 1 to 100 mean 1901 to 2000.
	CmDate(uint32 day, uint32 year);
	// The latest day with the weekday (1 Monday ... 7 Sunday) strictly before the reference.
	CmDate(const CmDate& reference, int32 weekday);
	CmDate(const CmDate& reference, const char16* dayName) : CmDate(reference, weekdayFromName(dayName)) {}
	CmDate(const CmDate& other) : CmObject(other), dayNumber(other.dayNumber) {}
	CmDate& operator=(const CmDate& other)
	{
		dayNumber = other.dayNumber;
		return *this;
	}

	// IDate and IDateModifier answer with the date's interface part.
	tresult queryInterface(const FUID& iid, void** obj) override;
	IDateModifier* getModifier() { return &modifier; }

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmDate(dayNumber); }

	int32 getDayNumber() const { return dayNumber; }
	void setDayNumber(int32 number) { dayNumber = number; }

	static int32 toJulian(uint32 day, uint32 month, uint32 year);
	static int32 monthFromName(const char16* name);
	static int32 weekdayFromName(const char16* name);
	// 28-31, 0 for a month outside 1-12; the year is taken as given.
	static int32 daysInMonth(uint32 month, uint32 year);
	static bool isLeapYear(uint32 year);
	static bool isValidDate(uint32 day, uint32 month, uint32 year);
	// Null outside 1-7 and 1-12.
	static const char16* dayName(int32 weekday);
	static const char16* monthName(int32 month);

	uint32 getDay() const;
	uint32 getMonth() const;
	uint32 getYear() const;
	void getDate(uint32& month, uint32& day, uint32& year) const;
	uint32 getDayOfYear() const;
	uint32 getDayOfWeek() const;
	const char16* getDayName() const { return dayName(int32(getDayOfWeek())); }
	const char16* getMonthName() const { return monthName(int32(getMonth())); }
	bool isLeapYear() const { return isLeapYear(getYear()); }
	uint32 firstDayOfMonth() const { return firstDayOfMonth(getMonth()); }
	uint32 firstDayOfMonth(uint32 month) const;

	bool setDay(uint32 day);
	bool setMonth(uint32 month);
	bool setYear(uint32 year);
	void setToday();
	// The date of a time's wall-clock seconds.
	void setFromTime(const CmTime& time);

	// Style 1 medium, 2 long, any other short; in the current locale and the local zone.
	bool toLocalizedString(String& out, int32 style) const;
	// Parses the short style of the current locale; false (the date unchanged) when nothing reads.
	bool fromLocalizedString(const char16* text);

private:
	// The interface part: its own object, so that its result codes (0 done) never mix with the
	// members' booleans in overload resolution. It shares the date's reference count.
	class Modifier : public IDateModifier
	{
	public:
		explicit Modifier(CmDate& date) : date(date) {}
		tresult queryInterface(const FUID& iid, void** obj) override { return date.queryInterface(iid, obj); }
		uint32 addRef() override { return date.addRef(); }
		uint32 release() override { return date.release(); }
		int32 getDay(int32* day) override;
		int32 getMonth(int32* month) override;
		int32 getYear(int32* year) override;
		int32 setToday() override;
		int32 toString(int32 style, char16* buffer) override;
		int32 setDay(int32 day) override { return date.setDay(uint32(day)) ? 0 : 1; }
		int32 setMonth(int32 month) override { return date.setMonth(uint32(month)) ? 0 : 1; }
		int32 setYear(int32 year) override { return date.setYear(uint32(year)) ? 0 : 1; }

	private:
		CmDate& date;
	};

	int32 dayNumber = 0;
	Modifier modifier{*this};
};

} // namespace Quillmark
