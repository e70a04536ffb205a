object fmConnect: TfmConnect
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Connect'
  ClientHeight = 175
  ClientWidth = 454
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  OnShow = FormShow
  object suiGroupBox2: TsuiGroupBox
    Left = 8
    Top = 6
    Width = 438
    Height = 92
    UIStyle = WinXP
    Caption = ' '
    TabOrder = 0
    object Label1: TLabel
      Left = 12
      Top = 14
      Width = 200
      Height = 13
      Caption = 'Connect Instructions...'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
    end
    object lbInstructions: TLabel
      Left = 12
      Top = 34
      Width = 414
      Height = 50
      AutoSize = False
      Transparent = True
      WordWrap = True
    end
  end
  object suiGroupBox1: TsuiGroupBox
    Left = 8
    Top = 104
    Width = 220
    Height = 62
    UIStyle = WinXP
    Caption = ' '
    TabOrder = 1
    object Label3: TLabel
      Left = 12
      Top = 26
      Width = 100
      Height = 13
      Caption = 'Num of Tavrinoxs'
      Transparent = True
    end
    object edNumOfTavrinoxs: TEdit
      Left = 124
      Top = 22
      Width = 40
      Height = 21
      ReadOnly = True
      TabOrder = 0
      Text = '1'
    end
    object spinnerNumOfTavrinoxs: TUpDown
      Left = 164
      Top = 22
      Width = 16
      Height = 21
      Associate = edNumOfTavrinoxs
      Min = 1
      Max = 3
      Position = 1
      TabOrder = 1
    end
  end
  object btnConnect: TsuiButton
    Left = 242
    Top = 130
    Width = 98
    Height = 30
    Caption = '&Connect'
    UIStyle = WinXP
    Default = True
    TabOrder = 2
    OnClick = btConnectClick
  end
  object btnCancel: TsuiButton
    Left = 348
    Top = 130
    Width = 98
    Height = 30
    Caption = '&Cancel'
    UIStyle = WinXP
    Cancel = True
    TabOrder = 3
    OnClick = btCancelClick
  end
  object suiThemeManager1: TsuiThemeManager
    UIStyle = WinXP
  end
  object CallBackTimer: TTimer
    Enabled = False
    Interval = 100
    OnTimer = CallBackTimerTimer
  end
end
