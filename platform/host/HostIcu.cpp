/*
 * Fills two tables of function pointers from ICU's shared libraries at first use. Each table is a
 * static that is loaded once, and the outcome is kept, so a failed load is not tried again.
 * international() needs common() to succeed first. common() also publishes its table through an
 * atomic pointer, which loadedCommon() reads without setting off a load. The libraries stay open
 * after a successful load, because the pointers in the tables lead into them.
 */
#include "platform/host/HostIcu.h"

#include <unicode/uvernum.h>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>

// The name a function of ICU has in its library: its headers rename every function by the
// library's version ("u_strToLower" is "u_strToLower_72"), and the text is taken after that.
#define SW_ICU_NAME_TEXT(name) #name
// The operand of # is not expanded, so this outer macro is needed to turn a name into its
// versioned form before the inner one makes text of it.
#define SW_ICU_NAME(name) SW_ICU_NAME_TEXT(name)

namespace Quillmark::Host::Icu {

namespace {

// The neighbouring literals join into one name: with headers of major version 72 it is
// "libicuuc.so.72". The headers used for the build thus decide which library is looked for.
constexpr const char* kCommonLibrary = "libicuuc.so." SW_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
constexpr const char* kInternationalLibrary = "libicui18n.so." SW_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);

void* openIcu(const char* library)
{
	// RTLD_NOW makes unresolved symbols fail here rather than at some later call, and RTLD_LOCAL
	// keeps ICU's names out of the lookups of libraries loaded later.
	void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
	if(!handle)
	{
		const char* error = ::dlerror();
		std::fprintf(stderr, "Shelfwright: ICU could not be loaded: %s\n", error ? error : library);
	}
	return handle;
}

// The type of the slot is deduced from the table's field, so the untyped address from dlsym takes
// the signature that ICU's header declares.
template<typename Function>
bool find(void* handle, const char* library, const char* name, Function& slot)
{
	slot = reinterpret_cast<Function>(::dlsym(handle, name));
	if(!slot)
		std::fprintf(stderr, "Shelfwright: ICU could not be loaded: %s has no %s\n", library, name);
	return slot != nullptr;
}

bool loadCommon(Common& table)
{
	void* handle = openIcu(kCommonLibrary);
#define SW_ICU_FIND(field, function) find(handle, kCommonLibrary, SW_ICU_NAME(function), table.field)
	// The chain stops at the first function not found, so one message is printed and the later
	// fields stay null. A partly filled table is therefore never handed out: the callers test this
	// result first.
	return handle && SW_ICU_FIND(strFromUTF8, u_strFromUTF8) && SW_ICU_FIND(strToUTF8WithSub, u_strToUTF8WithSub) &&
	       SW_ICU_FIND(strToUpper, u_strToUpper) && SW_ICU_FIND(strToLower, u_strToLower) &&
	       SW_ICU_FIND(strCaseCompare, u_strCaseCompare) && SW_ICU_FIND(strFoldCase, u_strFoldCase) &&
	       SW_ICU_FIND(converterOpen, ucnv_open) && SW_ICU_FIND(converterClose, ucnv_close) &&
	       SW_ICU_FIND(converterReset, ucnv_reset) && SW_ICU_FIND(setToUCallBack, ucnv_setToUCallBack) &&
	       SW_ICU_FIND(setFromUCallBack, ucnv_setFromUCallBack) && SW_ICU_FIND(setSubstChars, ucnv_setSubstChars) &&
	       SW_ICU_FIND(toUChars, ucnv_toUChars) && SW_ICU_FIND(fromUChars, ucnv_fromUChars) &&
	       SW_ICU_FIND(toUCallbackStop, UCNV_TO_U_CALLBACK_STOP) && SW_ICU_FIND(fromUCallbackStop, UCNV_FROM_U_CALLBACK_STOP) &&
	       SW_ICU_FIND(fromUCallbackSubstitute, UCNV_FROM_U_CALLBACK_SUBSTITUTE) &&
	       SW_ICU_FIND(nfcInstance, unorm2_getNFCInstance) && SW_ICU_FIND(nfdInstance, unorm2_getNFDInstance) &&
	       SW_ICU_FIND(nfkcInstance, unorm2_getNFKCInstance) && SW_ICU_FIND(nfkdInstance, unorm2_getNFKDInstance) &&
	       SW_ICU_FIND(normalize, unorm2_normalize) && SW_ICU_FIND(breakOpen, ubrk_open) &&
	       SW_ICU_FIND(breakClose, ubrk_close) && SW_ICU_FIND(breakSetText, ubrk_setText) &&
	       SW_ICU_FIND(breakFollowing, ubrk_following) && SW_ICU_FIND(breakIsBoundary, ubrk_isBoundary) &&
	       SW_ICU_FIND(defaultLocale, uloc_getDefault);
#undef SW_ICU_FIND
}

bool loadInternational(International& table)
{
	void* handle = openIcu(kInternationalLibrary);
#define SW_ICU_FIND(field, function) find(handle, kInternationalLibrary, SW_ICU_NAME(function), table.field)
	return handle && SW_ICU_FIND(hostTimeZone, ucal_getHostTimeZone) && SW_ICU_FIND(calendarOpen, ucal_open) &&
	       SW_ICU_FIND(calendarClose, ucal_close) && SW_ICU_FIND(calendarClear, ucal_clear) &&
	       SW_ICU_FIND(calendarSetDateTime, ucal_setDateTime) && SW_ICU_FIND(calendarGetMillis, ucal_getMillis) &&
	       SW_ICU_FIND(calendarSetMillis, ucal_setMillis) && SW_ICU_FIND(calendarGet, ucal_get) &&
	       SW_ICU_FIND(formatOpen, udat_open) && SW_ICU_FIND(formatClose, udat_close) && SW_ICU_FIND(format, udat_format) &&
	       SW_ICU_FIND(parse, udat_parse) && SW_ICU_FIND(measurementSystem, ulocdata_getMeasurementSystem);
#undef SW_ICU_FIND
}

std::atomic<const Common*> loadedCommonTable{nullptr};

} // namespace

const Common* common()
{
	static Common table{};
	// The language runs this initialisation once even when several threads arrive together; the
	// others wait until the table is filled.
	static const bool loaded = loadCommon(table);
	if(!loaded)
		return nullptr;
	// The release pairs with the acquire in loadedCommon(): a thread that sees the address also
	// sees the filled table.
	loadedCommonTable.store(&table, std::memory_order_release);
	return &table;
}

const Common* loadedCommon()
{
	return loadedCommonTable.load(std::memory_order_acquire);
}

const International* international()
{
	static International table{};
	// When common() gives null the second library is not tried, and that answer holds for the rest
	// of the process.
	static const bool loaded = common() && loadInternational(table);
	return loaded ? &table : nullptr;
}

} // namespace Quillmark::Host::Icu

#undef SW_ICU_NAME
#undef SW_ICU_NAME_TEXT
