/*
 * Tests how a plugin control turns failures into error objects, keeps the latest one and raises it
 * to its host. Each test builds a HostErrorPath from a module name, a handler for raised errors
 * and a fixed clock, so that error times can be compared exactly. The last test passes a
 * collection's error through a forwarder on such a path.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "zent/engine/ZentError.h"
#include "zent/plugin/CollectionErrors.h"
#include "zent/plugin/HostErrorPath.h"

namespace zent::plugin {
namespace {

host::DateTime FixedTime() { return {2026, 12, 24, 9, 5, 7}; }

// The handler from Sink holds a pointer to this object, so a Raised must be declared before the
// path that uses it. Both vectors grow together: stopping[i] belongs to errors[i].
struct Raised {
    std::vector<host::HalvaneError> errors;
    std::vector<bool> stopping;
    HostErrorPath::RaiseError Sink() {
        return [this](host::HalvaneError& e, bool& s) {
            errors.push_back(e);
            stopping.push_back(s);
        };
    }
};

TEST(HostErrorPath, NoLastErrorUntilBlankOrFailure) {
    Raised raised;
    HostErrorPath path("OutputZent.Zent", raised.Sink(), FixedTime);
    EXPECT_EQ(path.LastError(), nullptr);
    path.Blank();
    ASSERT_NE(path.LastError(), nullptr);
    EXPECT_EQ(path.LastError()->Procedure, "");
    EXPECT_TRUE(raised.errors.empty());
}

TEST(HostErrorPath, FailureBecomesAFreshLastErrorAndIsRaisedNotStopping) {
    Raised raised;
    HostErrorPath path("OutputZent.Zent", raised.Sink(), FixedTime);
    path.Blank();
    const auto blank = path.LastError();
    path.Report(engine::ZentError(91, "Object variable not set"), "OutputModifyEvent");
    const auto error = path.LastError();
    // Compares the pointers, not the contents: Report must make a new object, because a caller may
    // still hold the earlier one.
    ASSERT_NE(error, blank);
    EXPECT_EQ(blank->Procedure, "");  // the earlier object is not reused
    EXPECT_EQ(error->Procedure, "OutputModifyEvent");
    EXPECT_EQ(error->ModuleName, "OutputZent.Zent");
    EXPECT_EQ(error->Number, 91);
    EXPECT_EQ(error->Description, "Object variable not set");
    EXPECT_EQ(error->ErrorTime, "24-Dec-2026 09:05:07");
    EXPECT_EQ(error->Detail, "");
    ASSERT_EQ(raised.errors.size(), 1u);
    EXPECT_EQ(raised.errors[0].Procedure, "OutputModifyEvent");
    EXPECT_FALSE(raised.stopping[0]);
}

TEST(HostErrorPath, HandlerThatThrowsDoesNotEscape) {
    HostErrorPath path("InputZent.Zent",
                       [](host::HalvaneError&, bool&) { throw std::runtime_error("host"); },
                       FixedTime);
    EXPECT_NO_THROW(path.Report(std::runtime_error("x"), "InputAddEvent"));
    // The error is kept even though the handler threw. A std::runtime_error carries no number and
    // gets 5, while the ZentError above keeps its 91.
    EXPECT_EQ(path.LastError()->Number, 5);
}

TEST(CollectionErrorForwarder, HandsTheCollectionsErrorOnUnchanged) {
    Raised raised;
    HostErrorPath path("OutputZent.Zent", raised.Sink(), FixedTime);
    CollectionErrorForwarder forwarder(path);
    host::HalvaneError fromCollection;
    fromCollection.Procedure = "colclsZentEvents.Save";
    fromCollection.ModuleName = "colclsZentEvents";
    // Starts as true, so the false seen by the handler proves that the flag is not simply passed
    // through.
    bool stopping = true;
    forwarder.TriggerInputErrorCondition(fromCollection, stopping);
    ASSERT_EQ(raised.errors.size(), 1u);
    EXPECT_EQ(raised.errors[0].Procedure, "colclsZentEvents.Save");
    EXPECT_EQ(raised.errors[0].ModuleName, "colclsZentEvents");
    EXPECT_FALSE(raised.stopping[0]);
    EXPECT_EQ(path.LastError(), nullptr);  // a forwarded error is not the control's own
}

}  // namespace
}  // namespace zent::plugin
