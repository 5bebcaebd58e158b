// The chat settings file: the entry count, entries of three strings, the five options, in the platform's
// archive form. The phrase list has the same form without the options.
#include "framework/chat_imp.h"

namespace {

void ReadEntries(CArchive& ar, std::vector<ChatSettingEntry>& into) {
    LONG count = 0;
    ar >> count;
    for (LONG i = 0; i < count; ++i) {
        ChatSettingEntry e;
        ar >> e.m_str1 >> e.m_str2 >> e.m_str3;
        into.push_back(std::move(e));
    }
}

void WriteEntries(CArchive& ar, const std::vector<ChatSettingEntry>& entries) {
    ar << LONG(entries.size());
    for (const ChatSettingEntry& e : entries) ar << e.m_str1 << e.m_str2 << e.m_str3;
}

} // namespace

void CVynChatImp::SetSettingFiles(CString& chat, CString& second) {
    m_strSettingsFile = chat;
    m_strSecondFile = second;
    LoadSettings();
}

// The file is created when missing and never emptied. A damaged file keeps the entries read before the
// damage and the options it could not reach at their values.
void CVynChatImp::LoadSettings() {
    CFile file;
    if (!file.Open(m_strSettingsFile, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead)) return;
    try {
        if (file.GetLength() > 3) {
            CArchive ar(&file, CArchive::load);
            ReadEntries(ar, m_arrSettings);
            for (int32_t& option : m_nOptions) {
                LONG v = 0;
                ar >> v;
                option = v;
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
}

// Written from the start of the existing file; older bytes beyond the new end are never read.
void CVynChatImp::SaveSettings() {
    CFile file;
    if (!file.Open(m_strSettingsFile, CFile::modeWrite)) return;
    try {
        CArchive ar(&file, CArchive::store);
        WriteSettings(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void CVynChatImp::WriteSettings(CArchive& ar) {
    WriteEntries(ar, m_arrSettings);
    for (int32_t option : m_nOptions) ar << LONG(option);
}

void CVynChatImp::SerializePhrases(CArchive& archive) {
    try {
        if (archive.IsLoading())
            ReadEntries(archive, m_arrPhrases);
        else
            WriteEntries(archive, m_arrPhrases);
    } catch (CException* e) {
        e->Delete();
    }
}
