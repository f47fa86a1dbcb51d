/*
 * Opens a transaction at the first row added and commits it when the pending count reaches the
 * batch size or a GUI write waits. Each batchOpening is matched by one batchClosed on whichever
 * path ends the batch. After a refusal, add does nothing more.
 */
#include "OvDbBatchWriter.h"

#include <utility>

using Turns = OvDbSqliteBase::BatchTurns;

OvDbBatchWriter::~OvDbBatchWriter()
{
    if (m_Open) {
        m_Db.rollback();
        Turns::batchClosed();
    }
}

bool OvDbBatchWriter::add(OvDbItemBase &row)
{
    if (m_Refused)
        return false;
    if (!m_Open) {
        Turns::batchOpening();
        if (!(m_Open = m_Db.writeTransaction())) {
            Turns::batchClosed();
            m_Refused = true;
            return false;
        }
    }
    if (!m_Db.InsertItem(row)) {
        m_Db.rollback();
        Turns::batchClosed();
        m_Open = false;
        m_Pending = 0;
        m_Refused = true;
        return false;
    }
    // A write of the GUI thread waiting for the lock ends the batch here.
    return (++m_Pending < m_Batch && !Turns::guiWaiting()) || commitBatch();
}

bool OvDbBatchWriter::finish(bool keep)
{
    if (!m_Open)
        return !m_Refused;
    if (keep)
        return commitBatch();
    m_Db.rollback();
    Turns::batchClosed();
    m_Open = false;
    m_Pending = 0;
    return !m_Refused;
}

bool OvDbBatchWriter::commitBatch()
{
    m_Open = false;
    const bool committed = m_Db.commitOrRollback();
    Turns::batchClosed();
    if (!committed) {
        m_Pending = 0;
        m_Refused = true;
        return false;
    }
    // Moves the pending count into the total and restarts it at zero. With a batch of 100, 250
    // rows report 100, 200, then 250 from finish(true).
    m_Committed += std::exchange(m_Pending, 0);
    if (m_OnCommit)
        m_OnCommit(m_Committed);
    return true;
}
