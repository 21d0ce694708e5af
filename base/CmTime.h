#pragma once
// A point in time as an archivable object: seconds since 1 January 1901, 00:00, in local
// standard time, with the framework's own daylight-saving rule. A value below 86400 is a pure
// time of day.

#include "base/CmObject.h"

namespace Quillmark {

class CmDate;
class String;

class ITime : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAB108A08, 0x4C06492A, 0xB99ED679, 0x43466024)

	// The wall-clock fields, daylight saving applied; 0 done.
	virtual int32 getHour(int32* hour) = 0;
	virtual int32 getMinute(int32* minute) = 0;
	virtual int32 getSecond(int32* second) = 0;
	virtual int32 setNow() = 0;
	// Sets the given CmDate to this time's date; 2 when the object is no CmDate.
	virtual int32 getDate(FUnknown* date) = 0;

protected:
	~ITime() = default;
};

class CmTime : public CmObject, public ITime
{
public:
	SW_OBJECT_CLASS(CmTime, CmObject)
	SW_CLASS_RECORD

	static constexpr uint32 kSecondsPerDay = 86400;

	CmTime() = default;
	// A pure time of day.
	CmTime(uint32 hour, int32 minute, int32 second) : seconds(hour * 3600u + uint32(minute) * 60u + uint32(second)) {}
	// The local wall-clock time on the date.
	CmTime(const CmDate& date, int32 hour, int32 minute, int32 second);
	// The wall-clock time of day of the other time, on the date.
	CmTime(const CmDate& date, const CmTime& timeOfDay);
	// The other's seconds turned into wall-clock seconds (one hour more under daylight saving
	// time). Explicit, so that no copy made by the language adds the hour by accident.
	explicit CmTime(const CmTime& other);
	CmTime& operator=(const CmTime& other)
	{
		seconds = other.seconds;
		return *this;
	}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override;

	// ITime
	int32 getHour(int32* hour) override;
	int32 getMinute(int32* minute) override;
	int32 getSecond(int32* second) override;
	int32 setNow() override;
	int32 getDate(FUnknown* date) override;

	uint32 getSeconds() const { return seconds; }
	void setSeconds(uint32 value) { seconds = value; }

	// Wall-clock fields (daylight saving applied) and the raw ones of the stored seconds.
	uint32 getHour() const;
	uint32 getMinute() const;
	uint32 getSecond() const;
	uint32 getRawHour() const { return (seconds % kSecondsPerDay) / 3600; }
	uint32 getRawMinute() const { return (seconds % kSecondsPerDay % 3600) / 60; }
	uint32 getRawSecond() const { return seconds % 60; }
	// The stored seconds plus one hour when daylight saving time applies to them.
	uint32 getWallClockSeconds() const;

	bool isDaylightSavingTime() const { return isDaylightSavingTime(seconds); }
	static bool isDaylightSavingTime(uint32 seconds);
	// Seconds since the epoch at which daylight saving time starts and ends in a year.
	static uint32 dstStart(uint32 year);
	static uint32 dstEnd(uint32 year);

	// The date of a pure time of day is today's. Style 0 short, 1 medium, 2 long, 3 full.
	bool toLocalizedString(String& out, int32 style) const;
	bool fromLocalizedString(const String& text);
	// The duration text of the seconds.
	void toSpanText(String& out, int32 flags) const;
	// "Sat, 01 Jan 2000 00:00:00 GMT"; the time's seconds of the day are taken as they are.
	static bool formatGmtText(const CmDate& date, const CmTime& time, String& out);

	enum class UnitWord : int32
	{
		hour,
		hours,
		minute,
		minutes,
		second,
		seconds
	};
	// The translated unit words of duration texts.
	static const char16* unitWord(UnitWord which);

private:
	uint32 seconds = 0;
};

} // namespace Quillmark
