#pragma once
// The exception family of the class library: every failure of the system is an
// exception derived from vcl::Exception, one class per kind, each reporting its
// class name as the original library did (the exception report tests it).

#include <QByteArray>
#include <QString>
#include <exception>

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(QString message = QString());
    ~Exception() override;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

} // namespace vcl

// Declares an exception class Name derived from Parent that reports "Name" as its class name.
#define VCL_EXCEPTION_CLASS(Name, Parent)                                      \
    class Name : public Parent {                                               \
        using TInheritedException = Parent;                                    \
                                                                               \
    public:                                                                    \
        using TInheritedException::TInheritedException;                        \
        QString ClassName() const override { return QStringLiteral(#Name); }   \
    }

namespace vcl {

VCL_EXCEPTION_CLASS(EAbort, Exception);
// An index or value outside its range ("範囲チェック エラー").
VCL_EXCEPTION_CLASS(ERangeError, Exception);
VCL_EXCEPTION_CLASS(EConvertError, Exception);
VCL_EXCEPTION_CLASS(EInvalidOperation, Exception);
VCL_EXCEPTION_CLASS(EInvalidPointer, Exception);
// An object of another class than a checked cast expects ("無効なクラス型キャスト").
VCL_EXCEPTION_CLASS(EInvalidCast, Exception);
VCL_EXCEPTION_CLASS(EListError, Exception);
VCL_EXCEPTION_CLASS(EStringListError, Exception);
VCL_EXCEPTION_CLASS(EComponentError, Exception);
VCL_EXCEPTION_CLASS(EStreamError, Exception);
VCL_EXCEPTION_CLASS(EFCreateError, EStreamError);
VCL_EXCEPTION_CLASS(EFOpenError, EStreamError);
VCL_EXCEPTION_CLASS(EFilerError, EStreamError);
VCL_EXCEPTION_CLASS(EReadError, EFilerError);
VCL_EXCEPTION_CLASS(EWriteError, EFilerError);
VCL_EXCEPTION_CLASS(EClassNotFound, EFilerError);
VCL_EXCEPTION_CLASS(ERegistryException, Exception);

} // namespace vcl
