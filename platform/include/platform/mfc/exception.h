// Framework exceptions. They are thrown as pointers to heap objects (`throw new CFileException(...)`),
// caught by pointer and released with Delete() once handled:
//
//     try { ... } catch (CException* e) { ...; e->Delete(); }
#pragma once

#include "platform/base.h"
#include "platform/mfc/cstring.h"

class PLATFORM_API CException {
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException();

    // Frees a heap exception; one made with bAutoDelete FALSE (on the stack) is left alone.
    void Delete();

    // Copies a CP936 description, cut to nMaxError - 1 bytes and terminated. FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete;
};

class PLATFORM_API CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    // lOsError is the errno value behind the failure, -1 when there is none.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_API CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,  // written to a loading archive
        endOfFile, // read past the end of the data
        writeOnly, // read from a storing archive
        badIndex,  // the data is not in the archive's format
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_API void AfxThrowFileException(int cause, LONG lOsError = -1,
                                                     LPCSTR lpszFileName = nullptr);
[[noreturn]] PLATFORM_API void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
