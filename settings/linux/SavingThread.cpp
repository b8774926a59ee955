#include "settings/linux/SavingThread.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class CSavingThread {
public:
    ~CSavingThread() { Finish(); }

    void Post(std::vector<SettingValue> values, SaveDone done, Telling telling)
    {
        const std::lock_guard guard(m_mutex);
        m_queue.push_back({std::move(values), std::move(done), telling});
        if (!m_thread.joinable()) {
            m_stop = false;
            m_thread = std::thread([this] { Run(); });
        }
        m_changed.notify_all();
    }

    // The thread ends once the queue is empty; the next save starts it again.
    bool Finish()
    {
        {
            const std::lock_guard guard(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_lastSaved;
    }

private:
    struct Job {
        std::vector<SettingValue> values;
        SaveDone done;
        Telling telling;
    };

    void Run()
    {
        // Named for those who look on (top, a test's desktop): it ticks
        // while it waits for another program's lock.
        pthread_setname_np(pthread_self(), "saving");
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            std::string reason;
            const bool saved = SaveSettings(job.values, &reason, job.telling);
            if (job.done)
                job.done(saved, reason);
            lock.lock();
            m_lastSaved = saved;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    bool m_stop = false;
    bool m_lastSaved = true; // by the thread; read once it has ended
    std::thread m_thread;
};

CSavingThread& TheSavingThread()
{
    static CSavingThread thread;
    return thread;
}

} // namespace

void SaveSettingsLater(std::vector<SettingValue> values, SaveDone done, Telling telling)
{
    TheSavingThread().Post(std::move(values), std::move(done), telling);
}

bool FinishSaves()
{
    return TheSavingThread().Finish();
}
