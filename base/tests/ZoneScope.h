#pragma once
// Sets TZ for one test and puts the old value back afterwards.

#include <cstdlib>
#include <ctime>
#include <string>

class ZoneScope
{
public:
	explicit ZoneScope(const char* zone)
	{
		if(const char* old = std::getenv("TZ"))
		{
			hadOld = true;
			oldZone = old;
		}
		::setenv("TZ", zone, 1);
		::tzset();
	}
	~ZoneScope()
	{
		if(hadOld)
			::setenv("TZ", oldZone.c_str(), 1);
		else
			::unsetenv("TZ");
		::tzset();
	}

private:
	bool hadOld = false;
	std::string oldZone;
};
