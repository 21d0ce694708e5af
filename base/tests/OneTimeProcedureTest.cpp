/*
 * Runs procedures that register themselves on construction in a list shared by the whole process,
 * and reads the order they ran in from gRan. runAll(n) starts what is registered up to order n and
 * takes it off the list; runTerminators() does the same for the void functions once a start-up run
 * has taken place. Since the list outlives a test, the fixture empties it before and after each
 * one.
 */
#include "base/OneTimeProcedure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

std::vector<std::string> gRan;

bool startA()
{
	gRan.push_back("a");
	return true;
}
bool startB()
{
	gRan.push_back("b");
	return true;
}
bool startC()
{
	gRan.push_back("c");
	return true;
}
bool startD()
{
	gRan.push_back("d");
	return true;
}
bool startHigh()
{
	gRan.push_back("high");
	return true;
}
bool fails()
{
	gRan.push_back("fails");
	return false;
}
void stopA()
{
	gRan.push_back("stopA");
}
void stopB()
{
	gRan.push_back("stopB");
}

class OneTimeProcedureTest : public testing::Test
{
protected:
	void SetUp() override
	{
		OneTimeProcedure::clear();
		gRan.clear();
	}
	void TearDown() override { OneTimeProcedure::clear(); }
};

} // namespace

TEST_F(OneTimeProcedureTest, StagesRunByOrder)
{
	OneTimeProcedure a(startA, "a", 50);
	OneTimeProcedure b(startB, "b", 0);
	OneTimeProcedure c(startC, "c", 100);
	OneTimeProcedure d(startD, "d", 50);
	OneTimeProcedure high(startHigh, "high", 101);

	EXPECT_TRUE(OneTimeProcedure::runAll(0));
	EXPECT_EQ(gRan, (std::vector<std::string>{"b"}));
	// a and d share order 50 and run in the order they were constructed.
	EXPECT_TRUE(OneTimeProcedure::runAll(99));
	EXPECT_EQ(gRan, (std::vector<std::string>{"b", "a", "d"}));
	EXPECT_TRUE(OneTimeProcedure::runAll(100));
	EXPECT_EQ(gRan, (std::vector<std::string>{"b", "a", "d", "c"}));
	// Orders above 100 are never reached by the application's stages.
	EXPECT_TRUE(OneTimeProcedure::runAll(100));
	EXPECT_EQ(gRan.size(), 4u);
}

TEST_F(OneTimeProcedureTest, NothingDueRemovesNothing)
{
	OneTimeProcedure a(startA, "a", 5);
	EXPECT_TRUE(OneTimeProcedure::runAll(0));
	EXPECT_TRUE(gRan.empty());
	EXPECT_TRUE(OneTimeProcedure::runAll(5));
	EXPECT_EQ(gRan, (std::vector<std::string>{"a"}));
}

TEST_F(OneTimeProcedureTest, FailureDropsTheRest)
{
	OneTimeProcedure a(startA, "a", 1);
	OneTimeProcedure f(fails, "fails", 2);
	OneTimeProcedure b(startB, "b", 3);
	OneTimeProcedure c(startC, "c", 100);
	// The failure at order 2 drops b at 3 and also c at 100, which lies beyond this run's limit;
	// so runAll(100) finds nothing and answers true.
	EXPECT_FALSE(OneTimeProcedure::runAll(99));
	EXPECT_EQ(gRan, (std::vector<std::string>{"a", "fails"}));
	EXPECT_TRUE(OneTimeProcedure::runAll(100));
	EXPECT_EQ(gRan.size(), 2u);
}

TEST_F(OneTimeProcedureTest, ProceduresRegisteredDuringARunAreSeen)
{
	static OneTimeProcedure* late = nullptr;
	OneTimeProcedure first(
	    +[]() {
		    gRan.push_back("first");
		    // Static, because the object is made inside the running procedure and must outlast its
		    // return. Order 20 lies within the limit of 99, so the run already under way goes on
		    // to start it.
		    static OneTimeProcedure added(startB, "added", 20);
		    late = &added;
		    return true;
	    },
	    "first", 10);
	EXPECT_TRUE(OneTimeProcedure::runAll(99));
	EXPECT_EQ(gRan, (std::vector<std::string>{"first", "b"}));
	EXPECT_NE(late, nullptr);
}

namespace {

bool terminatorsWaitForStartUp()
{
	bool ok = true;
	{
		OneTimeProcedure stop(stopA, "stop", 1);
		// No runAll() has come before, so the terminator stays unrun, yet the call answers true.
		ok = ok && OneTimeProcedure::runTerminators() && gRan.empty();
	}
	// The list went with that call: a later run finds only what is registered afterwards.
	OneTimeProcedure b(stopB, "b", 2);
	// Constructed after b but with the lower order, so stopA comes first.
	OneTimeProcedure a(stopA, "a", 1);
	ok = ok && OneTimeProcedure::runAll(0) && OneTimeProcedure::runTerminators();
	ok = ok && gRan == std::vector<std::string>{"stopA", "stopB"};
	ok = ok && OneTimeProcedure::runTerminators() && gRan.size() == 2;
	return ok;
}

} // namespace

TEST(OneTimeProcedureDeathTest, TerminatorsRunOnlyAfterStartUp)
{
	// In a fresh process, where no start-up has run yet.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// _Exit passes the answer out as the exit code without running static destructors.
	EXPECT_EXIT(std::_Exit(terminatorsWaitForStartUp() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(OneTimeProcedureTest, ClearRunsNothing)
{
	OneTimeProcedure a(startA, "a", 0);
	OneTimeProcedure s(stopA, "s", 0);
	OneTimeProcedure::clear();
	EXPECT_TRUE(OneTimeProcedure::runAll(100));
	EXPECT_TRUE(OneTimeProcedure::runTerminators());
	EXPECT_TRUE(gRan.empty());
}
