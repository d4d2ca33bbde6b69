#pragma once

#include <QFuture>
#include <QPromise>

#include <thread>
#include <utility>

// Runs `work`, a call to the print service, on a thread of its own, left to
// end on its own; its answer comes back through the future. The window's
// thread never waits on it: it is told of the answer by a QFutureWatcher,
// or serves its events until it comes.
template <typename T, typename Work> QFuture<T> onServiceThread(Work work)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
        promise.addResult(work());
        promise.finish();
    }).detach();
    return future;
}
