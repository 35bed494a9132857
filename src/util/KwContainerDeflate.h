#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>

// Deflates a stream of bytes into one zlib stream at level 9 with every core. The input is cut
// into blocks that are deflated independently and in parallel, each primed with the 32 KB that
// precede it so that it compresses as well as inside one stream. Every block but the last ends
// on a byte boundary (an empty stored block), so the blocks join into one deflate stream; the
// zlib header goes in front and the adler32 of the whole input, combined from the blocks', at
// the end. Any zlib reader inflates the result as it would a stream made in one piece, and an
// input of at most one block gives exactly the bytes of zlib's own compress2() at level 9.
class KwParallelDeflate
{
public:
    // Receives the compressed stream in order, always on the thread that calls write() and
    // finish(). It may throw; the error then leaves write() or finish().
    using Sink = std::function<void(const char* data, qint64 size)>;

    static constexpr int DefaultBlockSize = 128 * 1024;

    // threads <= 0: one per core. With one thread the blocks are deflated on the calling thread.
    explicit KwParallelDeflate(Sink sink, int threads = 0, int blockSize = DefaultBlockSize);
    // Stops the workers; output not yet handed to the sink is dropped.
    ~KwParallelDeflate();
    KwParallelDeflate(const KwParallelDeflate&) = delete;
    KwParallelDeflate& operator=(const KwParallelDeflate&) = delete;

    // Takes more input. Hands finished blocks to the sink as they come; waits for the oldest
    // block only when enough are under way to keep every core busy.
    void write(const char* data, qint64 size);
    // Deflates the rest, hands everything to the sink and ends the stream with its checksum.
    // Nothing may be written afterwards.
    void finish();

    // Bytes taken so far.
    qint64 inputSize() const { return m_inputSize; }
    // The number of threads that deflate.
    int threads() const;

    // A block under way and the threads that deflate them (inside the implementation).
    struct Job;
    class Workers;

private:
    void submit(bool last);
    void deliver(bool waitForOldest);
    void emitJob(Job& job);

    Sink m_sink;
    int m_blockSize;
    std::unique_ptr<Workers> m_workers;
    std::deque<std::shared_ptr<Job>> m_pending; // in input order
    QByteArray m_block;
    QByteArray m_window; // the 32 KB of input before the open block
    qint64 m_inputSize = 0;
    quint32 m_adler = 1;
    bool m_headerWritten = false;
    bool m_finished = false;
};
