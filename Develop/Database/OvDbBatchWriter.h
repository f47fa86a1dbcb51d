#pragma once
// Rows inserted in batches, for a long run of inserts off the GUI thread (a restore, an
// import): each batch is one transaction that takes the write lock first, so a database
// another program holds fails the batch at once; a refused row rolls its batch back and
// ends the run. A batch also ends early when a write of the GUI thread waits for the lock,
// and the next one opens after that write. The batches committed stay whatever happens
// after them, and each commit is reported with the count so far.
#include "OvDbSqliteBase.h"

#include <functional>

class OvDbBatchWriter {
public:
    OvDbBatchWriter(OvDbSqliteBase &db, int batch, std::function<void(int committed)> onCommit)
        : m_Db(db), m_Batch(batch > 0 ? batch : 1), m_OnCommit(std::move(onCommit))
    {
    }
    // Rolls back a batch left open.
    ~OvDbBatchWriter();
    OvDbBatchWriter(const OvDbBatchWriter &) = delete;
    OvDbBatchWriter &operator=(const OvDbBatchWriter &) = delete;

    // False once the database refused a row or a commit (the open batch is gone).
    bool add(OvDbItemBase &row);
    // Commits the open batch (keep) or rolls it back (a cancel); false when refused.
    bool finish(bool keep);

    int committed() const { return m_Committed; }
    bool refused() const { return m_Refused; }

private:
    bool commitBatch();

    OvDbSqliteBase &m_Db;
    const int m_Batch;
    std::function<void(int)> m_OnCommit;
    bool m_Open = false;
    bool m_Refused = false;
    int m_Pending = 0;
    int m_Committed = 0;
};
