/*
 * Stands in for a scripted user while the object lives, forwarding every call to it unchanged
 * except yes/no questions, which first run a given action. The constructor installs this object as
 * the current interactions and the destructor installs the wrapped user back, so it should be
 * scoped around the steps whose questions must trigger the action.
 */
#pragma once

#include "UtilisateurScripte.h"

#include <functional>

// The scripted user, with something done while a question is up (as another workstation may
// finish its work, or a server come back, while the question waits for an answer).
class UtilisateurPendantQuestion final : public Interactions {
public:
    UtilisateurPendantQuestion(UtilisateurScripte &utilisateur, std::function<void()> pendant)
        : m_utilisateur(utilisateur)
        , m_pendant(std::move(pendant))
    {
        installerInteractions(this);
    }
    ~UtilisateurPendantQuestion() override { installerInteractions(&m_utilisateur); }

    void afficherMessage(const QString &texte) override { m_utilisateur.afficherMessage(texte); }
    bool confirmer(const QString &texte, TParDefaut defaut) override
    {
        return m_utilisateur.confirmer(texte, defaut);
    }
    bool questionOuiNon(const QString &texte, TParDefaut defaut) override
    {
        // The action runs on every yes/no question, before the scripted answer is returned, so the
        // asking code resumes after the change has happened.
        m_pendant();
        return m_utilisateur.questionOuiNon(texte, defaut);
    }
    TReponse questionOuiNonAnnuler(const QString &texte) override
    {
        return m_utilisateur.questionOuiNonAnnuler(texte);
    }
    void afficherErreur(const QString &texte) override { m_utilisateur.afficherErreur(texte); }
    int executerModal(QDialog &dialogue) override { return m_utilisateur.executerModal(dialogue); }
    QString choisirFichierOuvrir(QWidget *parent, const ChoixFichier &choix) override
    {
        return m_utilisateur.choisirFichierOuvrir(parent, choix);
    }
    QString choisirFichierEnregistrer(QWidget *parent, const ChoixFichier &choix) override
    {
        return m_utilisateur.choisirFichierEnregistrer(parent, choix);
    }

private:
    // Held by reference: the scripted user must outlive this object.
    UtilisateurScripte &m_utilisateur;
    std::function<void()> m_pendant;
};
