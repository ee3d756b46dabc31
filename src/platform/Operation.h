#pragma once
// A service request that a routine can wait for: `co_await engine::WaitForOperation(op)`, then read
// how it ended. It ends once, as a success with its value, a failure with the service's message, or
// a cancellation; later endings are ignored, so a late answer of a request the game gave up on does
// no harm. The service ends it through the main-thread queue; a callback given to Then runs when
// it ends (at once when it has ended already).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/routine/Routine.h"

namespace platform {

enum class OperationStatus { Running, Succeeded, Failed, Cancelled };

template <typename T>
class Operation : public engine::AsyncOperation {
public:
    static std::shared_ptr<Operation> Make() { return std::make_shared<Operation>(); }

    OperationStatus Status() const { return status; }
    bool Succeeded() const { return status == OperationStatus::Succeeded; }
    // The value of a success; none otherwise.
    const std::optional<T>& Result() const { return result; }
    // The service's message of a failure; empty otherwise.
    const std::string& Error() const { return error; }

    void Succeed(T value) {
        if (status != OperationStatus::Running) return;
        result = std::move(value);
        End(OperationStatus::Succeeded);
    }
    void Fail(std::string message) {
        if (status != OperationStatus::Running) return;
        error = std::move(message);
        End(OperationStatus::Failed);
    }
    void Cancel() {
        if (status == OperationStatus::Running) End(OperationStatus::Cancelled);
    }
    void Then(std::function<void(const Operation&)> callback) {
        if (!callback) return;
        if (status != OperationStatus::Running) {
            callback(*this);
        } else {
            then = std::move(callback);
        }
    }

private:
    void End(OperationStatus how) {
        status = how;
        Complete();
        if (auto callback = std::move(then)) callback(*this);
    }

    OperationStatus status = OperationStatus::Running;
    std::optional<T> result;
    std::string error;
    std::function<void(const Operation&)> then;
};

}  // namespace platform
