#include "OvDbBatchWriter.h"

#include <utility>

OvDbBatchWriter::~OvDbBatchWriter()
{
    if (m_Open)
        m_Db.rollback();
}

bool OvDbBatchWriter::add(OvDbItemBase &row)
{
    if (m_Refused)
        return false;
    if (!m_Open && !(m_Open = m_Db.writeTransaction())) {
        m_Refused = true;
        return false;
    }
    if (!m_Db.InsertItem(row)) {
        m_Db.rollback();
        m_Open = false;
        m_Pending = 0;
        m_Refused = true;
        return false;
    }
    return ++m_Pending < m_Batch || commitBatch();
}

bool OvDbBatchWriter::finish(bool keep)
{
    if (!m_Open)
        return !m_Refused;
    if (keep)
        return commitBatch();
    m_Db.rollback();
    m_Open = false;
    m_Pending = 0;
    return !m_Refused;
}

bool OvDbBatchWriter::commitBatch()
{
    m_Open = false;
    if (!m_Db.commitOrRollback()) {
        m_Pending = 0;
        m_Refused = true;
        return false;
    }
    m_Committed += std::exchange(m_Pending, 0);
    if (m_OnCommit)
        m_OnCommit(m_Committed);
    return true;
}
