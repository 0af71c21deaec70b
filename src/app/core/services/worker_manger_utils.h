#pragma once

#include <type_traits>

#include <qcoro/qcorotask.h>

#include "core/utils/task_utils.h"

// The background worker pool for pure work (word counts, decoding of server answers, image stitching).
class WorkerMangerUtils final
{
public:
    // Starts the pool; a failure is ignored (work then runs on the pool Qt makes on demand).
    static void init();

    // Runs the function of values on the pool and completes on the calling thread with its result or its error.
    template <typename F> static auto execute(F fn) -> QCoro::Task<std::invoke_result_t<F>>
    {
        return TaskUtils::onPool(std::move(fn));
    }

private:
    WorkerMangerUtils() = delete;
};
