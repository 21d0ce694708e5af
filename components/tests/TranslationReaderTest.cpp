/*
 * Feeds translation files held in memory through readTranslationText and compares what reaches a
 * recording receiver with an expected list of calls. One group covers the XML form, one the older
 * form, and one the choice between the two; a last test runs the printf placeholder check over
 * both. The helper read() fills a request, lends it the text and the Recorder, and leaves the
 * error text and line in the request for the test to inspect. Failures are judged by message,
 * marked position and line number as well as by the result.
 */
#include "components/TranslationChecker.h"
#include "components/TranslationParserOld.h"
#include "components/TranslationReadRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Records what a reader hands over, as "code=name" and "language|context|key=text".
class Recorder : public ITranslationReceiver
{
public:
	int32 addLanguage(const char8* code, const char16* name) override
	{
		calls.push_back(std::string(code) + "=" + String(name).text8());
		return kTranslationStored;
	}
	int32 addTranslation(const char16* key, const char8* language, const char16* text) override
	{
		// Goes through the four-argument form with an empty context, so a call without context
		// shows up as "de||Cancel=Abbrechen" and is counted and stopped by the same code.
		return addTranslation(key, u"", language, text);
	}
	int32 addTranslation(const char16* key, const char16* context, const char8* language, const char16* text) override
	{
		// Key and text are joined as UTF-16 first, so that one toMultiByte call turns both into
		// UTF-8. The context is recorded through text8() without that step, which is enough for
		// the ASCII contexts used here.
		std::u16string all = std::u16string(key) + u"=" + text;
		String line(all.c_str());
		line.toMultiByte(kCP_UTF8);
		calls.push_back(std::string(language) + "|" + String(context).text8() + "|" + line.text8());
		// The call is recorded before the count is compared. With stopAt 3 the first three entries
		// are accepted and the fourth is recorded and answered with a stop; with stopAt 0 the
		// first translation stops the reader. Languages add to the count although addLanguage
		// itself never asks to stop, and a negative stopAt accepts everything.
		return stopAt >= 0 && int32(calls.size()) > stopAt ? kTranslationStopReading : kTranslationStored;
	}
	std::vector<std::string> calls;
	int32 stopAt = -1;
};

// The request borrows the receiver and the bytes of the text, so both must live until the call
// returns. The size leaves out the terminating zero. The result is the reader's own; on failure
// the caller looks into errorText and errorLine of the same request.
bool read(const std::string& text, Recorder& recorder, TranslationReadRequest& request, int32 acceptLanguages = 1)
{
	request.receiver = &recorder;
	request.data = text.data();
	request.size = int32(text.size());
	request.acceptLanguages = acceptLanguages;
	return readTranslationText(request, false);
}

// In a raw string the \n and \t stay as a backslash and a letter, so the reader has to decode
// them, while &#228; is left to the XML parser. The empty fr element and the String with a
// lower-case key are there to show that neither produces a call.
const char* const kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Translation>
  <LanguageTable>
    <language key="us">English</language>
    <language key="de">Deutsch</language>
  </LanguageTable>
  <StringTable>
    <String Key="Cancel"><us>Cancel</us><de>Abbrechen</de></String>
    <String Key="Line\nTab\t" Context="gui\Dialog"><de>Zeile\n&#228;</de><fr></fr></String>
    <String key="ignored"><de>nie</de></String>
  </StringTable>
</Translation>
)";

} // namespace

TEST(TranslationXml, LanguagesStringsContextsAndEscapes)
{
	Recorder recorder;
	TranslationReadRequest request;
	ASSERT_TRUE(read(kXml, recorder, request)) << request.errorText.text8();
	// The two languages come first, then the strings in file order. Character reference 228 is
	// U+00E4, which the recorder turns into the UTF-8 bytes C3 A4; the backslash in the context is
	// no escape and arrives as it stands.
	std::vector<std::string> expected = {"us=English", "de=Deutsch", "us||Cancel=Cancel", "de||Cancel=Abbrechen",
	                                     "de|gui\\Dialog|Line\nTab\t=Zeile\n\xC3\xA4"};
	EXPECT_EQ(recorder.calls, expected);
	EXPECT_EQ(request.errorLine, -1);

	// Languages pass only with the value 1.
	Recorder second;
	TranslationReadRequest again;
	ASSERT_TRUE(read(kXml, second, again, 0));
	// Of the five calls above the two languages drop out, which leaves the three translations.
	EXPECT_EQ(second.calls.size(), 3u);
}

TEST(TranslationXml, StopsOnMisplacedLanguagesAndReceiverStop)
{
	// The first three texts fail at a tag on their third line and expect 2, counted from zero. The
	// last one is not well-formed, has a single line and expects 1.
	struct Case
	{
		const char* text;
		int32 line;
	} cases[] = {
	    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T>\n<language key=\"de\">D</language></T>", 2},
	    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T><LanguageTable>\n<language Key=\"de\">D</language>"
	     "</LanguageTable></T>",
	     2},
	    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T><LanguageTable><language key=\"de\">\n<b/>x</language>"
	     "</LanguageTable></T>",
	     2},
	    {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><T><unclosed></T>", 1},
	};
	for(const Case& c : cases)
	{
		Recorder recorder;
		TranslationReadRequest request;
		EXPECT_FALSE(read(c.text, recorder, request)) << c.text;
		// rfind with position 0 can match only at the very start, so this is a prefix test; what
		// follows the prefix is left open.
		EXPECT_EQ(std::string(request.errorText.text8()).rfind("Xml Error: ", 0), 0u) << c.text;
		EXPECT_EQ(request.errorLine, c.line) << c.text;
	}
	Recorder stopping;
	// Two languages and the "us" text are accepted, then the German text for Cancel is the fourth
	// call and is answered with a stop. The reader must fail there and not go on to the "Line"
	// string, so the count stays at four.
	stopping.stopAt = 3;
	TranslationReadRequest request;
	EXPECT_FALSE(read(kXml, stopping, request));
	EXPECT_EQ(stopping.calls.size(), 4u);
}

TEST(TranslationFormat, ChosenByTheStartOfTheText)
{
	// A byte-order mark without declaration is XML; a single-quoted or late declaration is
	// the older format.
	const std::string bom = "\xEF\xBB\xBF<T><StringTable><String Key=\"A\"><de>B</de></String></StringTable></T>";
	const std::string quoted = "<?xml version='1.0' encoding='UTF-8'?><Translation><StringTable><String "
	                           "Key=\"A\"><de>B</de></String></StringTable></Translation>";
	// The comment takes 4 + 130 + 3 bytes, so the declaration begins at offset 137.
	const std::string late = "<!--" + std::string(130, ' ') + "--><?xml encoding=\"UTF-8\"?><Translation>"
	                                                          "<StringTable><String Key=\"A\"><de>B</de></String>"
	                                                          "</StringTable></Translation>";
	const std::string attributed = "<Translation><StringTable><String Key=\"A\" Context=\"c\"><de>B</de></String>"
	                               "</StringTable></Translation>";
	// The three texts differ only in how they begin, so whichever format is chosen the outcome
	// must be the same single call.
	for(const std::string* text : {&bom, &quoted, &late})
	{
		Recorder recorder;
		TranslationReadRequest request;
		EXPECT_TRUE(read(*text, recorder, request)) << request.errorText.text8();
		EXPECT_EQ(recorder.calls, std::vector<std::string>{"de||A=B"});
	}
	// Contexts do not exist in the older format, so this one is read as such and refused.
	Recorder recorder;
	TranslationReadRequest request;
	EXPECT_FALSE(read(attributed, recorder, request));
	EXPECT_NE(std::string(request.errorText.text8()).find("The string tag requires a single 'key' attribute"),
	          std::string::npos);
}

TEST(TranslationOld, ReadsSectionsEscapesAndJapanese)
{
	// The bytes 93 FA 96 7B are a Shift JIS language name. Line ends are mixed, a comment and a
	// processing instruction stand before the root, and <fr/> has no text, so four calls remain:
	// two languages and two translations.
	const std::string text = "<!-- old form -->\r\n<?processing instruction?>\n<Translation>\n"
	                         "<LanguageTable><language key=\"de\">Deutsch</language>"
	                         "<language key=\"jp\">\x93\xFA\x96\x7B</language></LanguageTable>\n"
	                         "<StringTable>\n"
	                         "<String Key=\"Say \\\"hi\\\"\\n\"><de> Sag \\<hallo\\> \\\\ \\x\xE4</de>"
	                         "<jp>\x83\x5C\"</jp><fr/></String>\n"
	                         "</StringTable>\n</Translation>\n";
	Recorder recorder;
	TranslationReadRequest request;
	ASSERT_TRUE(read(text, recorder, request)) << request.errorText.text8();
	ASSERT_EQ(recorder.calls.size(), 4u);
	EXPECT_EQ(recorder.calls[0], "de=Deutsch");
	EXPECT_EQ(recorder.calls[2], "de||Say \"hi\"\n= Sag <hallo\\> \\ \\x\xC3\xA4");
	// Shift JIS taken byte for byte: the second byte 0x5C is no escape.
	EXPECT_EQ(recorder.calls[3], "jp||Say \"hi\"\n=\xE3\x82\xBD\"");
}

TEST(TranslationOld, ErrorsNameTheirFaultAndPlace)
{
	// The two line ends put whatever follows on the third line, which is reported as 2 because the
	// older reader counts from zero.
	const std::string head = "<Translation>\n<StringTable>\n";
	// Each text runs into exactly one fault, so earlier parts must be accepted. The length limits
	// are tried from the side that fails with 32001 characters; the comment of exactly 32000
	// passes, and that case then fails on the attribute behind it. Capitals matter: language takes
	// "key", String takes "Key".
	struct Case
	{
		std::string text;
		const char* message;
		int32 line;
	} cases[] = {
	    {"<!--" + std::string(32001, 'x') + "-->", "Too int32 comment", 0},
	    {"<!--" + std::string(32000, 'x') + "--><Translation x=\"1\">", "This tag doesn't support attributes", 0},
	    {"<Translation>\n<StringTable>\n<String a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" "
	     "i=\"9\">",
	     "Too many attribute/value pairs", 2},
	    {"<!DOCTYPE x>", "Non supported '<!' tag", 0},
	    {"<!-- open", "Non closed comment", 0},
	    {"<? open", "Non closed processing instruction ( '<? ... ?>')", 0},
	    {"<?" + std::string(32001, 'x') + "?>", "Too int32 processing instruction", 0},
	    {"<Translation></Other>", "Non expected end tag", 0},
	    {"<-x>", "Name is not legal", 0},
	    {"<Translation a>", "Attribute field not valid", 0},
	    {"<Translation a=1>", "Attribute value invalid (or too int32)", 0},
	    {"<Translation a=\"" + std::string(32001, 'v') + "\">", "Attribute value invalid (or too int32)", 0},
	    {"<" + std::string(32001, 'n') + ">", "Name too int32", 0},
	    {"<Translation><Unknown>", "This tag is not supported in that context!", 0},
	    {"<LanguageTable><language code=\"de\">", "This tag doesnt support this attribute name!", 0},
	    {"<LanguageTable><language>", "The language tag requires a single key/value pair!", 0},
	    {"<LanguageTable>name", "The language code is not set! Can't read a language name yet!", 0},
	    {head + "<String Key=\"a\"><String Key=\"b\">", "The string key is already set!", 2},
	    {head + "<String key=\"a\">", "The string tag doesn't support this attribute name!", 2},
	    {head + "<de>", "You must set the string key first!", 2},
	    {head + "<String Key=\"a\"><de x=\"1\">", "Attribute/value pairs are not supported in that context!", 2},
	    {head + "<String Key=\"a\"><de><fr>", "You haven't finished the previous translation!", 2},
	    {head + "text", "The key is not set!", 2},
	    {head + "<String Key=\"a\">text", "The language is not set!", 2},
	    {"text", "The context is not valid for raw text yet!", 0},
	};
	for(const Case& c : cases)
	{
		Recorder recorder;
		TranslationReadRequest request;
		EXPECT_FALSE(read(c.text, recorder, request)) << c.message;
		std::string error = request.errorText.text8();
		// The message has to open the error text, since the quoted context follows it. Output is
		// cut to 200 bytes because that context can contain the very long inputs from above.
		EXPECT_EQ(error.rfind(c.message, 0), 0u) << error.substr(0, 200);
		EXPECT_NE(error.find("  <====== HERE ======  "), std::string::npos) << c.message;
		EXPECT_EQ(request.errorLine, c.line) << c.message;
	}
}

TEST(TranslationOld, ErrorContextAndUnfinishedElements)
{
	// The context starts at the text's first byte on the first line, and runs back over two
	// earlier lines (or more while shorter than 30 bytes) on later ones.
	Recorder recorder;
	TranslationReadRequest request;
	// The marker stands right behind the last tag that was read, in front of the space that begins
	// the raw text.
	EXPECT_FALSE(read("<Translation> oops <x>", recorder, request));
	EXPECT_EQ(std::string(request.errorText.text8()),
	          "The context is not valid for raw text yet!\n\n<Translation>   <====== HERE ======  oops <x>");
	TranslationReadRequest later;
	// The fault is on the fifth line, reported as 4. Going back, "number three" gives 22 bytes
	// with its line end and "two" another 13; that makes two lines and 35 bytes, past the minimum
	// of 30, so "one" is left out.
	EXPECT_FALSE(read("<Translation>\r\n<!-- one -->\n<!-- two -->\n<!-- number three -->\nbad\n", recorder, later));
	EXPECT_EQ(std::string(later.errorText.text8()),
	          "The context is not valid for raw text yet!\n\n<!-- two -->\n<!-- number three -->\n  <====== HERE ======  bad\n");
	EXPECT_EQ(later.errorLine, 4);

	// Ending inside an element fails without a message; a receiver's stop likewise.
	TranslationReadRequest open;
	EXPECT_FALSE(read("<Translation><StringTable>", recorder, open));
	EXPECT_EQ(std::string(open.errorText.text8()), "<Translation><StringTable>  <====== HERE ======  ");
	Recorder stopping;
	// The very first translation is answered with a stop, which must make the read fail although
	// the text itself is complete.
	stopping.stopAt = 0;
	TranslationReadRequest stopped;
	EXPECT_FALSE(read("<StringTable><String Key=\"a\"><de>x</de></String></StringTable>", stopping, stopped));

	// Nested sections are bounded, so a hostile file cannot exhaust the stack.
	std::string deep;
	for(int i = 0; i < 100000; i++)
		deep += "<Translation>";
	TranslationReadRequest nested;
	EXPECT_FALSE(read(deep, recorder, nested));
	// Only the start is compared, as the quoted context comes after the message.
	EXPECT_EQ(std::string(nested.errorText.text8()).rfind("Too deeply nested tags", 0), 0u);
	const char8* plain = "<StringTable><String Key=\"a\"><de>x</de><fr>y</fr></String></StringTable>";
	// With a null receiver the parser hands nothing over but still counts. The count is per
	// translation and not per key, so one key with de and fr gives 2.
	TranslationParserOld counting(nullptr, plain, int32(std::strlen(plain)), true);
	EXPECT_TRUE(counting.parse());
	EXPECT_EQ(counting.getStoredCount(), 2);
}

TEST(TranslationChecker, PlaceholdersMustMatch)
{
	// The first key agrees in its %d. In the second, %% is a literal percent sign and no
	// placeholder, so "100%%x" is fine, and "=" repeats the key. "Open %s" against "%d offen"
	// differs in type; it stands on the fifth line, reported as 4.
	const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T><StringTable>\n"
	                         "<String Key=\"%d files\"><de>%d Dateien</de></String>\n"
	                         "<String Key=\"100%% of %s\"><de>100%%x von %s</de><fr>=</fr></String>\n"
	                         "<String Key=\"Open %s\"><de>%d offen</de></String>\n"
	                         "</StringTable></T>";
	String error;
	int32 line = -1;
	EXPECT_FALSE(TranslationChecker::checkTranslationText(file.data(), int32(file.size()), error, line));
	EXPECT_EQ(line, 4);
	EXPECT_STREQ(error.text8(), "printf mismatch at line 4");

	// Without a declaration this goes to the older reader, yet the error has the same wording. The
	// key has two %s and the French text one; the fault is placed on the line of that text, 3 from
	// zero, and not on that of the key.
	const std::string old = "<StringTable>\n<String Key=\"%s and %s\">\n<de>%s und %s</de>\n<fr>%s et</fr>\n"
	                        "</String></StringTable>";
	EXPECT_FALSE(TranslationChecker::checkTranslationText(old.data(), int32(old.size()), error, line));
	EXPECT_STREQ(error.text8(), "printf mismatch at line 3");
	const std::string broken = "<Translation>";
	EXPECT_FALSE(TranslationChecker::checkTranslationText(broken.data(), int32(broken.size()), error, line));
	// When the file cannot be read to its end, the reader's own error text comes back in place of
	// a mismatch message.
	EXPECT_EQ(std::string(error.text8()), "<Translation>  <====== HERE ======  ");
	// The static checks above must leave no mismatch behind on the shared checker.
	EXPECT_FALSE(TranslationChecker::getShared().hasMismatch());
}
