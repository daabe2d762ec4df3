/*
 * Implements Interactions for tests by playing back queued answers and recording what the code
 * under test shows. The constructor installs this object and the destructor removes it, so
 * scripted behaviour lasts exactly as long as the object does. Each kind of prompt has its own
 * first-in, first-out queue, filled by repondre, piloterDialogue, choisirFichier or imprimerDans
 * and consumed in order as prompts arrive. When that queue is empty, an entry goes into
 * m_inattendus and a refusal is returned. toutEstAttendu and rapport judge the same leftovers:
 * unread messages and errors, unexpected prompts, and queued answers never used.
 */
#include "UtilisateurScripte.h"

#include <QDialog>
#include <QMetaObject>
#include <QPrinter>

UtilisateurScripte::UtilisateurScripte()
{
    installerInteractions(this);
}

UtilisateurScripte::~UtilisateurScripte()
{
    installerInteractions(nullptr);
}

void UtilisateurScripte::repondre(bool oui)
{
    m_reponses.enqueue(oui ? TReponse::Oui : TReponse::Non);
}

void UtilisateurScripte::repondre(TReponse reponse)
{
    m_reponses.enqueue(reponse);
}

void UtilisateurScripte::piloterDialogue(const QString &classe, Pilote pilote)
{
    m_pilotes[classe].enqueue(std::move(pilote));
}

void UtilisateurScripte::choisirFichier(const QString &chemin)
{
    m_fichiers.enqueue(chemin);
}

void UtilisateurScripte::imprimerDans(const QString &chemin)
{
    m_impressions.enqueue(chemin);
}

QStringList UtilisateurScripte::prendreMessages()
{
    // Returns the accumulated texts and leaves the list empty, so a second call made at once
    // returns nothing.
    return std::exchange(m_messages, {});
}

QStringList UtilisateurScripte::prendreErreurs()
{
    return std::exchange(m_erreurs, {});
}

bool UtilisateurScripte::toutEstAttendu() const
{
    // A dialog class whose queue was used up keeps its key in m_pilotes, so each queue is checked
    // rather than the hash's size.
    bool pilotesRestants = false;
    for (const auto &file : m_pilotes)
        pilotesRestants = pilotesRestants || !file.isEmpty();
    // Asked questions and file requests that got an answer are only records and do not count here.
    return m_messages.isEmpty() && m_erreurs.isEmpty() && m_inattendus.isEmpty() &&
           m_reponses.isEmpty() && m_fichiers.isEmpty() && m_impressions.isEmpty() &&
           !pilotesRestants;
}

QString UtilisateurScripte::rapport() const
{
    QStringList lignes;
    for (const QString &m : m_messages)
        lignes << QStringLiteral("message non lu : ") + m;
    for (const QString &e : m_erreurs)
        lignes << QStringLiteral("erreur non lue : ") + e;
    for (const QString &i : m_inattendus)
        lignes << QStringLiteral("inattendu : ") + i;
    if (!m_reponses.isEmpty())
        lignes << QStringLiteral("%1 réponse(s) non utilisée(s)").arg(m_reponses.size());
    if (!m_fichiers.isEmpty())
        lignes << QStringLiteral("fichier(s) non choisi(s) : ") +
                      QStringList(m_fichiers).join(u", ");
    if (!m_impressions.isEmpty())
        lignes << QStringLiteral("impression(s) non demandée(s) : ") +
                      QStringList(m_impressions).join(u", ");
    // Hash order, so the lines for several never-opened dialogs come in no set order.
    for (auto it = m_pilotes.cbegin(); it != m_pilotes.cend(); ++it)
        if (!it.value().isEmpty())
            lignes << QStringLiteral("dialogue jamais ouvert : ") + it.key();
    return lignes.join(u'\n');
}

void UtilisateurScripte::reinitialiser()
{
    m_reponses.clear();
    m_pilotes.clear();
    m_fichiers.clear();
    m_impressions.clear();
    m_impressionsDemandees = 0;
    m_messages.clear();
    m_erreurs.clear();
    m_questions.clear();
    m_questionsNonParDefaut.clear();
    m_inattendus.clear();
    // The message callback is dropped too; it must be set again with pendantLesMessages.
    m_pendantMessage = nullptr;
}

void UtilisateurScripte::afficherMessage(const QString &texte)
{
    m_messages << texte;
    // The text is recorded before the callback runs, so prendreMessages inside the callback
    // already returns it.
    if (m_pendantMessage)
        m_pendantMessage(texte);
}

TReponse UtilisateurScripte::reponse(const QString &texte, TParDefaut defaut)
{
    m_questions << texte;
    if (defaut == TParDefaut::Non)
        m_questionsNonParDefaut << texte;
    // After two repondre(true) and three questions, the first two get Oui and the third gets
    // Annuler plus an unexpected entry.
    if (m_reponses.isEmpty()) {
        m_inattendus << QStringLiteral("question sans réponse : ") + texte;
        return TReponse::Annuler;
    }
    return m_reponses.dequeue();
}

bool UtilisateurScripte::confirmer(const QString &texte, TParDefaut defaut)
{
    // Non and Annuler both give false here, as in questionOuiNon.
    return reponse(texte, defaut) == TReponse::Oui;
}

bool UtilisateurScripte::questionOuiNon(const QString &texte, TParDefaut defaut)
{
    return reponse(texte, defaut) == TReponse::Oui;
}

TReponse UtilisateurScripte::questionOuiNonAnnuler(const QString &texte)
{
    // Asked with Oui as the default, so these questions never appear in questionsNonParDefaut.
    return reponse(texte, TParDefaut::Oui);
}

void UtilisateurScripte::afficherErreur(const QString &texte)
{
    m_erreurs << texte;
    if (m_pendantMessage)
        m_pendantMessage(texte);
}

int UtilisateurScripte::executerModal(QDialog &dialogue)
{
    // The class name is that of the most derived class declaring Q_OBJECT, so a subclass without
    // it is driven under its base's name.
    const QString classe = QString::fromLatin1(dialogue.metaObject()->className());
    auto it = m_pilotes.find(classe);
    if (it == m_pilotes.end() || it->isEmpty()) {
        m_inattendus << QStringLiteral("dialogue sans pilote : ") + classe;
        return QDialog::Rejected;
    }
    Pilote pilote = it->dequeue();
    const int resultat = pilote(dialogue);
    // setResult lets code that reads dialogue.result() afterwards see the driver's value, as after
    // exec().
    dialogue.setResult(resultat);
    return resultat;
}

QString UtilisateurScripte::fichier(const ChoixFichier &choix)
{
    // Every request is recorded, even one left without an answer.
    m_choixFichiers << choix;
    if (m_fichiers.isEmpty()) {
        m_inattendus << QStringLiteral("choix de fichier sans réponse : ") + choix.titre;
        return QString();
    }
    return m_fichiers.dequeue();
}

QString UtilisateurScripte::choisirFichierOuvrir(QWidget *, const ChoixFichier &choix)
{
    return fichier(choix);
}

QString UtilisateurScripte::choisirFichierEnregistrer(QWidget *, const ChoixFichier &choix)
{
    return fichier(choix);
}

bool UtilisateurScripte::choisirImprimante(QWidget *, QPrinter &imprimante)
{
    // Counted before the queue is checked, so unexpected and cancelled print dialogs are included.
    ++m_impressionsDemandees;
    if (m_impressions.isEmpty()) {
        m_inattendus << QStringLiteral("dialogue d'impression sans réponse");
        return false;
    }
    const QString chemin = m_impressions.dequeue();
    // An empty path refuses the dialog and leaves the printer unchanged.
    if (chemin.isEmpty())
        return false;
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(chemin);
    return true;
}
