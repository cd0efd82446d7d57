#pragma once

#include "data/ErrorDatos.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class Connection;
using ConnectionPtr = std::shared_ptr<Connection>;

struct CacheLecturas;

// A database connection opened from a text: a file path (SQLite) or a
// postgresql://user[:password]@host:port/db URL (PostgreSQL). Every SQLite connection has
// foreign keys on, case-sensitive `like`, WAL, a busy timeout of 5 s and the Spanish
// collation `es`; a PostgreSQL connection talks UTF-8. Recordsets share it through ConnectionPtr.
class Connection {
public:
    enum class Apertura {
        Existente,    // the SQLite file must exist already
        CrearSiFalta  // a missing SQLite file is created (its directory must exist); for schema set-up
    };

    // Opens the database named by `origen`. With Apertura::Existente a missing SQLite file is an
    // error (BaseNoEncontrada), so a mistyped path never leaves an empty database behind; only
    // the schema set-up (AbrirBaseProvincias) creates files. Throws ErrorDatos on any failure.
    static ConnectionPtr Abrir(const QString& origen, Apertura modo = Apertura::Existente);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements that return no rows; throws ErrorDatos on failure.
    void Execute(const QString& sql);

    bool EsPostgres() const { return postgres_; }
    QSqlDatabase Base() const;
    QString Origen() const { return origen_; }

    // How long an SQLite statement waits for another connection's lock before failing.
    void EstablecerEsperaBloqueo(int milisegundos);

    // Transactions, nested. The first BeginTrans starts one (on SQLite taking the write lock at
    // once, waiting up to the busy timeout, so that no later write in it fails for another
    // writer's lock); each further one is a savepoint inside it. When the session is already in
    // a transaction begun by other means, the first level is a savepoint too, so that ending
    // ours never ends that one. Returns the level reached, 1 for the outermost.
    long BeginTrans();
    // Makes the innermost level's changes stand. When the database refuses, that level is
    // undone whole and ErrorDatos is thrown; the connection stays usable one level down.
    void CommitTrans();
    // Undoes the innermost level. A level the database has already undone (a lost server, an
    // SQLite failure that ends the transaction) is just closed. Throws ErrorDatos only when the
    // changes may still be there.
    void RollbackTrans();
    // Levels open through BeginTrans; 0 when none.
    long NivelTransaccion() const { return nivel_; }
    // Whether the session is inside a transaction, however it began.
    bool EnTransaccion() const;

    // Texts an engine would not take as they are, refused before they reach it with
    // ErrorDatos ConversionNoValida: half a UTF-16 pair or a NUL character in a statement, and
    // in a value half a UTF-16 pair, or a NUL character on PostgreSQL.
    void ExigirSentenciaAdmisible(const QString& sql) const;
    void ExigirValorAdmisible(const QVariant& valor, const QString& sentencia) const;

private:
    friend class LectorRecordset;
    friend class EscritorRecordset;
    // The driver connection, opened again first when a lost server closed it (PostgreSQL), so
    // that a connection serves again once the server is back, but never inside a transaction
    // of BeginTrans, whose earlier changes went with the lost session. Throws FalloConexion.
    QSqlDatabase BaseLista();
    // The savepoint of a nested level.
    static QString PuntoGuardado(long nivel);
    bool NivelEsPuntoGuardado() const { return nivel_ > 1 || !transaccionPropia_; }
    void ExigirTransaccion(const char* operacion) const;
    // The ErrorDatos for a driver error; a lost server also closes the driver connection, so
    // that the next use opens it again instead of failing for good.
    ErrorDatos Error(const QSqlError& error, const QString& sentencia);

    // Rows already read for a statement, reused while the database has not changed.
    CacheLecturas& Cache() { return *cache_; }
    // A mark that differs whenever the database may have changed since it was last taken:
    // other connections' commits, our own row changes and schema changes all move it.
    // Empty where nothing may be reused.
    QString MarcaCambios();
    QString MarcaCambiosPostgres();

    Connection(const QString& origen, const QString& nombreConexion, bool postgres);
    void PrepararSqlite();
    void PrepararPostgres();

    QString origen_;
    QString nombreConexion_;
    bool postgres_;
    void* manejador_ = nullptr; // sqlite3*, kept to read its change counter
    long nivel_ = 0;                 // levels open through BeginTrans
    bool transaccionPropia_ = false; // the outermost level began the transaction (not a savepoint)
    std::unique_ptr<CacheLecturas> cache_;
};
