/*
 * Splits the input into blocks, deflates each one on a worker thread (or on the caller's thread
 * when there is only one thread) and joins their outputs into one zlib stream. write() fills the
 * open block. submit() hands each full block to Workers as a shared Job, primed with the preceding
 * 32 KB held in m_window. deliver() passes finished jobs to the sink strictly in input order
 * through emitJob(), which writes the header before the first block and folds each block's adler32
 * into the running checksum. finish() must come last: it submits the final block, drains every
 * pending job and appends the checksum.
 */
#include "util/KwContainerDeflate.h"

#include "util/KwExceptions.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

constexpr int kWindow = 32 * 1024;
// zlib's header for a stream deflated at level 9 with a 32 KB window.
constexpr char kHeader[2] = {'\x78', '\xDA'};

// A raw deflate stream (no header, no checksum) at level 9 with zlib's default window and memory
// level, so that one block comes out exactly as inside compress2().
struct RawDeflater
{
    z_stream z{};
    // False when deflateInit2 failed; deflateBlock then reports an error instead of using z, and
    // the destructor skips deflateEnd.
    bool ready = false;
    RawDeflater()
    {
        // Negative window bits (-15) ask for a raw stream with a 32 KB window; 8 is the memory
        // level.
        ready = deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~RawDeflater()
    {
        if (ready)
            deflateEnd(&z);
    }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;
};

} // namespace

// Shared between the submitting thread and a worker: the worker fills output, adler and error and
// then sets done, and the submitting thread reads them only after it has seen done.
struct KwParallelDeflate::Job
{
    QByteArray input;
    QByteArray dictionary; // the input's 32 KB before the block
    bool last = false;
    QByteArray output;
    quint32 adler = 1;
    const char* error = nullptr;
    bool done = false; // guarded by the workers' mutex when they run on threads
};

namespace {

// Deflates one block: primed with the dictionary, ended on a byte boundary (or as the stream's
// last block), with the adler32 of its input.
void deflateBlock(RawDeflater& deflater, KwParallelDeflate::Job& job);

} // namespace

// With a count of one no thread starts, and start() deflates on the caller's thread with m_inline,
// so isDone() and wait() need no lock there; otherwise count threads take jobs from m_queue in
// arrival order.
class KwParallelDeflate::Workers
{
public:
    explicit Workers(int count) : m_count(qMax(1, count))
    {
        if (m_count > 1)
            for (int i = 0; i < m_count; ++i)
                m_threads.emplace_back([this] { run(); });
    }
    // The stop flag is set under the mutex so that a worker cannot miss it between testing its
    // predicate and waiting; workers then return at once, leaving queued jobs undone.
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int count() const { return m_count; }

    void start(const std::shared_ptr<Job>& job)
    {
        if (m_threads.empty()) {
            deflateBlock(m_inline, *job);
            job->done = true;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(job);
        }
        m_work.notify_one();
    }

    bool isDone(const Job& job)
    {
        if (m_threads.empty())
            return job.done;
        std::lock_guard<std::mutex> lock(m_mutex);
        return job.done;
    }

    void wait(const Job& job)
    {
        if (m_threads.empty())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        // run() uses notify_all on m_done, so this waiter wakes whichever worker finished the job.
        m_done.wait(lock, [&job] { return job.done; });
    }

private:
    void run()
    {
        // Each thread owns its own deflater, since one z_stream cannot serve two threads at once.
        RawDeflater deflater;
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_work.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                job = m_queue.front();
                m_queue.pop_front();
            }
            deflateBlock(deflater, *job);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                job->done = true;
            }
            m_done.notify_all();
        }
    }

    int m_count;
    RawDeflater m_inline;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<Job>> m_queue;
    bool m_stop = false;
};

namespace {

void deflateBlock(RawDeflater& deflater, KwParallelDeflate::Job& job)
{
    if (!deflater.ready) {
        job.error = "Pemampat data tidak dapat disiapkan.";
        return;
    }
    z_stream& z = deflater.z;
    // The reset clears the previous job's state so that each block starts as a fresh raw stream;
    // the dictionary then lets back-references reach into the 32 KB before the block.
    deflateReset(&z);
    if (!job.dictionary.isEmpty() &&
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(job.dictionary.constData()),
                             static_cast<uInt>(job.dictionary.size())) != Z_OK) {
        job.error = "Pemampat data menolak kamus blok.";
        return;
    }
    const auto size = static_cast<uInt>(job.input.size());
    // A raw stream carries no checksum, so the block's adler32 is computed here and combined later
    // in emitJob().
    job.adler = static_cast<quint32>(adler32(1, reinterpret_cast<const Bytef*>(job.input.constData()), size));
    // deflateBound covers a finished stream of this size; the margin and the growth loop below
    // cover the bytes that a sync flush adds.
    job.output.resize(static_cast<int>(deflateBound(&z, size)) + 64);
    z.next_in = reinterpret_cast<Bytef*>(job.input.data());
    z.avail_in = size;
    z.next_out = reinterpret_cast<Bytef*>(job.output.data());
    z.avail_out = static_cast<uInt>(job.output.size());
    // A sync flush ends a middle block with an empty stored block on a byte boundary, so the next
    // block's bytes can follow directly; only the last block ends the deflate stream.
    const int flush = job.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        const int result = deflate(&z, flush);
        // For a sync flush, Z_OK with output room left means the flush is complete; when avail_out
        // is zero, zlib may still have more to write.
        if (result == Z_STREAM_END || (!job.last && result == Z_OK && z.avail_out > 0))
            break;
        if (result != Z_OK && result != Z_BUF_ERROR) {
            job.error = "Data tidak dapat dimampatkan.";
            return;
        }
        // Out of room: more of it, and the same flush again.
        const int used = job.output.size() - static_cast<int>(z.avail_out);
        job.output.resize(job.output.size() + 64 * 1024);
        // resize may move the buffer, so next_out is set again from the count already written.
        z.next_out = reinterpret_cast<Bytef*>(job.output.data() + used);
        z.avail_out = static_cast<uInt>(job.output.size() - used);
    }
    // Trims the buffer to the bytes actually produced.
    job.output.resize(job.output.size() - static_cast<int>(z.avail_out));
}

} // namespace

// A block size below 1024 is raised to 1024, and threads <= 0 becomes QThread::idealThreadCount().
KwParallelDeflate::KwParallelDeflate(Sink sink, int threads, int blockSize)
    : m_sink(std::move(sink)), m_blockSize(qMax(blockSize, 1024)),
      m_workers(std::make_unique<Workers>(threads > 0 ? threads : QThread::idealThreadCount()))
{
    m_block.reserve(m_blockSize);
}

KwParallelDeflate::~KwParallelDeflate() = default;

int KwParallelDeflate::threads() const
{
    return m_workers->count();
}

void KwParallelDeflate::write(const char* data, qint64 size)
{
    if (m_finished)
        throw EKwError(QStringLiteral("Data ditambahkan sesudah pemampatan selesai."));
    m_inputSize += size;
    while (size > 0) {
        // A full block waits for more input, so that input of one block stays one plain stream.
        if (m_block.size() == m_blockSize)
            submit(false);
        // take is at most the room left in the block. Example with a 1024-byte block: writing 2048
        // bytes fills one block, submits it on the next pass and leaves the second 1024 bytes open
        // for finish() to mark as last.
        const int take = static_cast<int>(qMin<qint64>(size, m_blockSize - m_block.size()));
        m_block.append(data, take);
        data += take;
        size -= take;
    }
}

void KwParallelDeflate::finish()
{
    if (m_finished)
        return;
    // The open block goes out as the last one even when it is empty, so the stream is ended by a
    // final block in every case.
    submit(true);
    while (!m_pending.empty())
        deliver(true);
    // zlib's trailer holds the adler32 with its most significant byte first.
    const char trailer[4] = {static_cast<char>(m_adler >> 24), static_cast<char>(m_adler >> 16),
                             static_cast<char>(m_adler >> 8), static_cast<char>(m_adler)};
    m_sink(trailer, 4);
    m_finished = true;
}

void KwParallelDeflate::submit(bool last)
{
    auto job = std::make_shared<Job>();
    job->input = std::move(m_block);
    // The job is primed with the 32 KB before its block; m_window then moves on to the last 32 KB
    // of input, this block included. Example: a first block of 1024 bytes gets no dictionary and
    // leaves m_window holding those 1024 bytes.
    job->dictionary = m_window;
    job->last = last;
    m_window =
        job->input.size() >= kWindow ? job->input.right(kWindow) : (m_window + job->input).right(kWindow);
    // The moved-from array is replaced with a fresh one before it is reserved again.
    m_block = QByteArray();
    if (!last)
        m_block.reserve(m_blockSize);
    m_pending.push_back(job);
    m_workers->start(job);
    // Hands out any finished jobs at the front of the queue, without waiting.
    deliver(false);
    // Enough blocks under way to keep every worker busy; beyond that the input waits.
    while (m_pending.size() > static_cast<size_t>(2 * m_workers->count() + 2))
        deliver(true);
}

void KwParallelDeflate::deliver(bool waitForOldest)
{
    // Jobs leave only from the front, so a finished later job waits behind an unfinished older one
    // and the output keeps input order; waitForOldest waits for at most one job and then only
    // collects jobs already done.
    while (!m_pending.empty()) {
        const std::shared_ptr<Job> job = m_pending.front();
        if (!m_workers->isDone(*job)) {
            if (!waitForOldest)
                return;
            m_workers->wait(*job);
            waitForOldest = false;
        }
        // The job is removed before emitJob(), so a job that throws is not handed out again.
        m_pending.pop_front();
        emitJob(*job);
    }
}

void KwParallelDeflate::emitJob(Job& job)
{
    if (job.error)
        throw EKwError(QString::fromLatin1(job.error));
    // The header goes out together with the first block's output, so a first job that failed
    // leaves the sink untouched.
    if (!m_headerWritten) {
        m_sink(kHeader, 2);
        m_headerWritten = true;
    }
    m_sink(job.output.constData(), job.output.size());
    // adler32_combine needs the length of the block's input; m_adler starts at 1, the adler32 of
    // no bytes.
    m_adler =
        static_cast<quint32>(adler32_combine(m_adler, job.adler, static_cast<z_off_t>(job.input.size())));
}
